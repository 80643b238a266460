// The one pattern of the library's platform seams: a constant table of the
// real calls and a pointer to the table in use. The library only reads the
// table in use; tests and the benchmark put another in for a scope through
// InstalledPlatform, which puts back whatever was installed before it, so
// that one fake can stand inside another.
#pragma once

namespace velk {

template <typename Calls>
class InstalledPlatform;

template <typename Calls>
class PlatformSeam {
public:
    // Constant-initialised, so the real table is in place before any code
    // runs and no global constructor fills it.
    constexpr explicit PlatformSeam(const Calls& real) : real_(&real), current_(&real) {}
    PlatformSeam(const PlatformSeam&) = delete;
    PlatformSeam& operator=(const PlatformSeam&) = delete;

    const Calls& Current() const { return *current_; }
    const Calls& Real() const { return *real_; }

private:
    friend class InstalledPlatform<Calls>;
    const Calls* const real_;
    const Calls* current_;
};

// Installs its own copy of a table for its lifetime. Installers of one seam
// end in the reverse order of their start, as scopes do.
template <typename Calls>
class InstalledPlatform {
public:
    // A copy of the table in use, for a caller that replaces single calls
    // through -> and passes the others on.
    explicit InstalledPlatform(PlatformSeam<Calls>& seam) : InstalledPlatform(seam, seam.Current()) {}
    InstalledPlatform(PlatformSeam<Calls>& seam, const Calls& calls)
        : seam_(seam), calls_(calls), outer_(seam.current_) {
        seam_.current_ = &calls_;
    }
    ~InstalledPlatform() { seam_.current_ = outer_; }
    InstalledPlatform(const InstalledPlatform&) = delete;
    InstalledPlatform& operator=(const InstalledPlatform&) = delete;

    Calls* operator->() { return &calls_; }
    Calls& operator*() { return calls_; }
    // What was installed before this one: the calls a wrapper passes on to.
    const Calls& Outer() const { return *outer_; }

private:
    PlatformSeam<Calls>& seam_;
    Calls calls_;
    const Calls* const outer_;
};

}  // namespace velk
