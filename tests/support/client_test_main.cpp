// The main function of the GoogleTest programs that call VELK32.dll rather
// than link the library's core.
#include <gtest/gtest.h>

#include "support/started_threads.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    velk::test::WaitForThreadsToStart();
    return result;
}
