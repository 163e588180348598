// The main of every test program: a QApplication on the offscreen platform unless the caller
// chose another one, then GoogleTest.
#include <gtest/gtest.h>

#include <QApplication>
#include <QThreadPool>

#include <cstdlib>
#include <cstring>

int main(int argc, char* argv[])
{
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests (CTest's discovery at build time) needs no application.
    if (testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    const int result = RUN_ALL_TESTS();
    // Qt's shared pool (it scales images, among others) ends its threads now rather than in the
    // static destructors just before the leak check: a thread still winding down while the check
    // stops every thread can crash the check itself.
    QThreadPool::globalInstance()->waitForDone();
    return result;
}
