// The main function of the test programs that link the library's core: the
// optional functions are found and the core's lock is made here, as the
// library's load notification does.
#include <gtest/gtest.h>

#include "report/shared_state_lock.h"
#include "winenv/optional_functions.h"

int main(int argc, char** argv) {
    velk::FindOptionalFunctions();
    velk::CreateSharedStateLock();
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    velk::DeleteSharedStateLock();
    return result;
}
