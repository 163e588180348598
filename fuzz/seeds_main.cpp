// Writes the generated seeds of the DLC target: velmoria_fuzz_seeds <source dir> <folder>.
#include "package_seeds.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <source dir> <folder>\n", argv[0]);
        return 2;
    }
    velmoria::fuzz::writePackageSeeds(QString::fromLocal8Bit(argv[1]),
                                      QString::fromLocal8Bit(argv[2]));
    return 0;
}
