// A heap for tests: counts allocations and releases, remembers request
// sizes, and makes chosen allocations fail. Installed for the life of the
// object; whatever heap was installed before it comes back when it ends.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velk::test {

class CountingHeap {
public:
    CountingHeap();
    ~CountingHeap();
    CountingHeap(const CountingHeap&) = delete;
    CountingHeap& operator=(const CountingHeap&) = delete;

    // Allocations are numbered from 1 in the order they are requested.
    void FailOnly(unsigned number);  // exactly that allocation fails
    void FailFrom(unsigned number);  // that one and every later one fail
    void FailNone();

    unsigned Requests() const;  // every request, failed ones included
    unsigned Granted() const;
    unsigned Released() const;
    long Outstanding() const { return static_cast<long>(Granted()) - static_cast<long>(Released()); }
    const std::vector<std::uint32_t>& RequestSizes() const;

    // From now on, keeps the text that each granted block holds when it is
    // released (up to its first zero, within the block). A report's text
    // blocks then tell which allocations held the report as it grew.
    void KeepReleasedTexts();
    // The text kept for an allocation (numbered from 1); empty for one that
    // was refused, is not released yet, or came before KeepReleasedTexts.
    std::string ReleasedText(unsigned number) const;

private:
    struct Installation;
    Installation* installation_;
};

}  // namespace velk::test
