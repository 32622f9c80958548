// Saving an open encrypted note: sealing with the key kept from opening it
// against deriving the key afresh (Argon2id, "moderate" limits) on every save,
// and reading (which always derives).
//
//   encrypted_bench [note size in KB] [saves]   (default 200 KB, 20 saves)

#include "documents/crypto/EncryptedNote.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <cstdio>

using namespace ov;

int main(int argc, char **argv)
{
    const int kb = argc > 1 ? QByteArray(argv[1]).toInt() : 200;
    const int saves = argc > 2 ? QByteArray(argv[2]).toInt() : 20;
    QByteArray plain(qsizetype(kb) * 1024, '\0');
    QRandomGenerator rng(7);
    for (char &c : plain)
        c = char('a' + rng.bounded(26));
    const QString password = QStringLiteral("correct horse battery staple");

    QElapsedTimer timer;
    timer.start();
    const EncryptedNoteKey key = DeriveEncryptedNoteKey(password);
    const qint64 deriveNs = timer.nsecsElapsed();
    if (!key.isValid())
        return 1;

    qint64 bytes = 0;
    timer.restart();
    for (int i = 0; i < saves; ++i)
        bytes += EncodeEncryptedNote(plain, key).size();
    const qint64 keptNs = timer.nsecsElapsed();

    timer.restart();
    QByteArray file;
    for (int i = 0; i < qMin(saves, 3); ++i)
        file = EncodeEncryptedNote(plain, password);
    const qint64 freshNs = timer.nsecsElapsed() / qMin(saves, 3);

    timer.restart();
    const bool readOk = ReadEncryptedNote(file, password).ok();
    const qint64 readNs = timer.nsecsElapsed();

    std::printf("note %d KB, %d saves (%.1f MB written)\n", kb, saves, bytes / 1e6);
    std::printf("derive key once (Argon2id moderate)  %9.1f ms\n", deriveNs / 1e6);
    std::printf("save with the kept key               %9.2f ms per save\n", keptNs / 1e6 / saves);
    std::printf("save deriving a fresh key            %9.1f ms per save\n", freshNs / 1e6);
    std::printf("open (derive + decrypt)              %9.1f ms  %s\n", readNs / 1e6, readOk ? "ok" : "FAILED");
    return readOk ? 0 : 1;
}
