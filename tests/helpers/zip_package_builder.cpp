/*
 * Produces ZIP test data: libzip writes an archive to a temporary file, whose bytes are read back
 * whole. Sizes are patched in finished bytes, and a package is one archive nested in another.
 */
#include "helpers/zip_package_builder.h"

#include <QFile>
#include <QTemporaryDir>

#include <zip.h>

#include <stdexcept>

namespace velmoria::test {

QByteArray makeZip(const ZipEntries& entries)
{
    QTemporaryDir dir;
    const QByteArray path = (dir.path() + "/archive.zip").toUtf8();
    int error = 0;
    zip_t* archive = zip_open(path.constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        throw std::runtime_error("cannot create the test archive");
    for (const auto& [name, content] : entries) {
        const QByteArray utf8 = name.toUtf8();
        if (name.endsWith('/')) {
            zip_dir_add(archive, utf8.constData(), ZIP_FL_ENC_UTF_8);
            continue;
        }
        // The source borrows the bytes (last argument 0) and libzip reads them in zip_close, so
        // entries must stay alive until then.
        zip_source_t* source = zip_source_buffer(archive, content.constData(), content.size(), 0);
        if (zip_file_add(archive, utf8.constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) <
            0) {
            // libzip takes over the source only when the add succeeds, so it is freed here.
            zip_source_free(source);
            zip_discard(archive);
            throw std::runtime_error("libzip refuses the entry name " + utf8.toStdString());
        }
    }
    if (zip_close(archive) != 0) {
        // A failed zip_close leaves the archive open; discarding frees it.
        zip_discard(archive);
        throw std::runtime_error("cannot write the test archive");
    }
    QFile file(QString::fromUtf8(path));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the test archive");
    return file.readAll();
}

QByteArray withDeclaredSizes(QByteArray archive, quint32 size)
{
    // The uncompressed size sits 24 bytes into a central directory header, low byte first:
    // 0x01020304 becomes 04 03 02 01.
    const QByteArray signature("PK\x01\x02", 4);
    for (qsizetype at = archive.indexOf(signature); at >= 0;
         at = archive.indexOf(signature, at + 4))
        for (int byte = 0; byte < 4; ++byte)
            archive[at + 24 + byte] = char((size >> (8 * byte)) & 0xff);
    return archive;
}

QByteArray makePackage(const QString& name, const ZipEntries& modFiles,
                       const ZipEntries& outerExtras)
{
    ZipEntries inner{{name + "/", {}}};
    for (const auto& [file, content] : modFiles)
        inner.append({name + "/" + file, content});
    ZipEntries outer = outerExtras;
    outer.append({name + ".zip", makeZip(inner)});
    return makeZip(outer);
}

} // namespace velmoria::test
