#include "program.h"

#include <QApplication>

#ifdef VELMORIA_LSAN_SUPPRESSIONS
#include "lsan_suppressions.h"

#include <sanitizer/lsan_interface.h>

// LeakSanitizer reads these at exit besides any file that LSAN_OPTIONS names: the sanitized game
// ends a normal close without a report of the system libraries' own leaks, while ours still show.
extern "C" const char* __lsan_default_suppressions()
{
    return velmoria::lsanSuppressions;
}

// Only leaks are worth lines at exit, not the list of suppressions that matched.
extern "C" const char* __lsan_default_options()
{
    return "print_suppressions=0";
}

// A suppression matches a leak by the library of its caller, which LeakSanitizer can name only
// while that library is loaded; the GL driver is unloaded when the display closes, before the
// check at exit. So the sanitized game unloads no library: every one stays until the process ends.
extern "C" int dlclose(void*)
{
    return 0;
}
#endif

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // The game ships its module, assets and MODs beside the program.
    return velmoria::runProgram(QCoreApplication::applicationDirPath());
}
