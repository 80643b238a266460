// The main function of the test programs that link the library's core: the
// optional functions are found here, as the library's load notification
// does. Before it ends it waits for the threads that GoogleTest started
// (support/started_threads.h).
#include <gtest/gtest.h>

#include "support/started_threads.h"
#include "winenv/optional_functions.h"

int main(int argc, char** argv) {
    velk::FindOptionalFunctions();
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    velk::test::WaitForThreadsToStart();
    return result;
}
