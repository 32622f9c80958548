#include "organiser/store/OrganiserStore.h"

#include "core/FileOps.h"
#include "core/MessageBox.h"
#include "core/Settings.h"
#include "organiser/store/OrgXmlFields.h"
#include "organiser/store/StoreRecovery.h"

#include <QCryptographicHash>
#include <QFileInfo>

namespace ov {

namespace {

// Every organiser file keeps three backup generations.
constexpr int kGenerations = 3;

QString pathIn(QString folder, const char *name)
{
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder + QLatin1String(name);
}

QByteArray digestOf(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

void reportSaveError(const QString &path)
{
    ShowMessage(MessageKind::SystemInformation, QStringLiteral("Error: Could not save file: ") + path);
}

} // namespace

OrganiserStore::OrganiserStore(const char *fileName, const char *legacyFileName, QString damagedSentence)
    : m_fileName(fileName)
    , m_legacyFileName(legacyFileName)
    , m_damagedSentence(std::move(damagedSentence))
{ }

QString OrganiserStore::DataFolder() const
{
    return m_dataFolder.isEmpty() ? Settings().configFolder : m_dataFolder;
}

QString OrganiserStore::FileName() const
{
    return pathIn(DataFolder(), m_fileName);
}

QString OrganiserStore::legacyFileName() const
{
    return m_legacyFileName ? pathIn(DataFolder(), m_legacyFileName) : QString();
}

void OrganiserStore::forgetFileState()
{
    m_fileDigest.reset();
    m_legacyImportPending = false;
    m_fileNotRead = false;
}

bool OrganiserStore::loadFile()
{
    if (!canHoldContent())
        return false;
    // Loading replaces the content, so loading twice leaves no copies behind.
    clearContent();
    forgetFileState();

    const QString legacy = legacyFileName();
    if (!legacy.isEmpty() && QFileInfo::exists(legacy)) {
        if (!importLegacyContent()) {
            // The old file stays for the next start; the store's file was not
            // read, so an empty store must not replace it.
            clearContent();
            m_fileNotRead = true;
            return false;
        }
        m_legacyImportPending = true;
        return saveFile();
    }

    const QString path = FileName();
    if (!QFileInfo::exists(path))
        return false;
    QByteArray bytes;
    XmlDocument document;
    if (!orgxml::LoadStoreDocument(document, path, &bytes))
        RunDamagedFileRecovery(path, m_damagedSentence); // does not come back
    m_fileDigest = digestOf(bytes);
    m_knownPath = path;
    readContent(document);
    return true;
}

bool OrganiserStore::saveFile() const
{
    if (!canHoldContent())
        return false;
    const QString path = FileName();
    if (m_fileNotRead && QFileInfo::exists(path)) {
        reportSaveError(path);
        return false;
    }

    const QByteArray bytes = toBytes();
    const QByteArray digest = digestOf(bytes);
    const bool unchanged
        = m_fileDigest && m_knownPath == path && *m_fileDigest == digest && QFileInfo(path).isFile();
    if (unchanged) {
        // The first generation is the second good copy of the file; one read
        // from elsewhere (a backup, an older version) gets it now.
        if (!QFileInfo::exists(BackupGenerationPath(path, 1)))
            RotateBackups(path, kGenerations);
    } else {
        if (!WriteFileBytes(path, bytes, true)) {
            reportSaveError(path);
            return false;
        }
        m_fileDigest = digest;
        m_knownPath = path;
        RotateBackups(path, kGenerations);
    }

    if (m_legacyImportPending)
        completeLegacyImport();
    return true;
}

void OrganiserStore::completeLegacyImport() const
{
    const QString legacy = legacyFileName();
    DeleteFileAsking(legacy);
    // While it is still there, the next start would import it again over
    // what was saved since; try again at the next save.
    if (QFileInfo::exists(legacy))
        return;
    DeleteBackupGenerations(legacy);
    m_legacyImportPending = false;
}

bool OrganiserStore::loadBytes(const QByteArray &bytes)
{
    if (!canHoldContent())
        return false;
    clearContent();
    // The content no longer is what the file holds, nor an import.
    m_fileDigest.reset();
    m_legacyImportPending = false;
    XmlDocument document;
    if (!orgxml::ParseStoreBytes(document, bytes))
        return false;
    readContent(document);
    return true;
}

XmlDocument OrganiserStore::toDocument() const
{
    XmlDocument document;
    document.addHeader();
    writeContent(document);
    return document;
}

QByteArray OrganiserStore::toBytes() const
{
    return toDocument().serialize();
}

} // namespace ov
