// Times the readers of a COB list file near the size bound (about 90,000 rows) and shows the
// peak memory each one takes: the editor's table, the image composer and the check.

#include "BoundedFile.h"
#include "CobListFile.h"
#include "CobRequestTable.h"
#include "ConfigurationCheck.h"
#include "ImageComposer.h"
#include "LanguageTable.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs one reader in a child of its own, so each peak is measured from the same start.
void measure(const char *name, const std::function<void()> &reader)
{
    const pid_t child = ::fork();
    if (child == 0) {
        QElapsedTimer clock;
        clock.start();
        reader();
        rusage usage{};
        ::getrusage(RUSAGE_SELF, &usage);
        std::printf("%-8s %7lld ms   peak resident %6.1f MB\n", name, static_cast<long long>(clock.elapsed()),
                    double(usage.ru_maxrss) / 1024.0);
        std::fflush(stdout);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("COB_Request.xml"));
    const QByteArray row = R"(<row COB="0x181" CAN_Type="0" ID_Modbus="1" Address_Word="0" Type="2" )"
                           R"(Quantity="2" Float_To_Int="N" Mol_Fact="1" CycTime="1000" Max_Error="3" )"
                           R"(Mnemonic="Boiler pressure"/>)";
    const int rows = int((BoundedFile::TextLimit - 100) / row.size());
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write("<COB_Request>" + row.repeated(rows) + "</COB_Request>") <= 0)
            return 1;
        std::printf("COB_Request.xml: %d rows, %lld bytes\n", rows, static_cast<long long>(file.size()));
        std::fflush(stdout); // not again from each child
    }
    measure("editor", [&] { CobListFile::read(path, CobRequestTable::format()); });
    measure("compose", [&] { ImageComposer::composeConfiguration(dir.path()); });
    measure("check", [&] {
        LanguageTable english;
        english.Fill_Default_Language();
        ConfigurationCheck::checkFolder(dir.path(), english);
    });
    return 0;
}
