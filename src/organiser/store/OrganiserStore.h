#pragma once

#include "core/XmlDocument.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace ov {

// What the four organiser stores (to-do, calendar, contacts, alarms) share
// about their file: where it lies, loading it with the damaged-file
// recovery, the one-time import of an older file, atomic saving with three
// backup generations, writing only what changed, and reporting failures.
// A store supplies its content: clearing it, writing it into a document,
// reading it from one, and (when it has an older file) importing that.
//
// The rules every store follows:
// - Loading replaces the content. A missing file gives false and nothing;
//   a file that exists but cannot be read or parsed runs the damaged-file
//   recovery, which does not come back.
// - An older file present is imported instead of reading the store's file,
//   and the import is saved at once. The older file goes only once its
//   content is safely in the store's file: when that save fails the load
//   gives false, keeps the imported content (nothing typed afterwards is
//   lost) and the next save that works completes the import. An older file
//   that cannot be read leaves the store empty (false), and the store's
//   file, which was not read either, is never written over in this run.
// - Saving writes only when the content differs from what the file held
//   when it was read or last written (or the file has gone). An unchanged
//   file still gets its first backup generation when it has none.
// - A failed write shows "Error: Could not save file: " + path and gives
//   false; the content stays in memory and is written at the next save.
class OrganiserStore
{
public:
    OrganiserStore(const OrganiserStore &) = delete;
    OrganiserStore &operator=(const OrganiserStore &) = delete;

    // The data folder is the config folder of the settings record unless one
    // was set here (tools, tests).
    void SetDataFolder(const QString &folder) { m_dataFolder = folder; }
    QString DataFolder() const;
    // The data folder with a trailing separator, then the store's file name.
    QString FileName() const;

protected:
    // fileName: the store's file in the data folder; legacyFileName: the
    // older file imported once, or nullptr; damagedSentence: what the
    // recovery dialog says the file holds.
    OrganiserStore(const char *fileName, const char *legacyFileName, QString damagedSentence);
    ~OrganiserStore() = default;

    // Data folder + the older file's name; empty for a store without one.
    QString legacyFileName() const;

    // The skeleton's steps, called by the stores' own load and save members.
    bool loadFile();
    bool saveFile() const;
    // Replaces the content with that of the bytes of a file, without the
    // recovery: false (and no content) for bytes that do not parse.
    bool loadBytes(const QByteArray &bytes);
    QByteArray toBytes() const;
    XmlDocument toDocument() const;

private:
    // False while the store cannot hold content (the calendar without its
    // item list): loading and saving then do nothing and give false.
    virtual bool canHoldContent() const { return true; }
    virtual void clearContent() = 0;
    // Adds the store's containers after the header.
    virtual void writeContent(XmlDocument &document) const = 0;
    virtual void readContent(const XmlDocument &document) = 0;
    // Appends the older file's content; false when it cannot be read.
    virtual bool importLegacyContent() { return false; }

    void forgetFileState();
    // Deletes the older file and its generations once the store's file holds
    // its content; the import stays pending while the file cannot go.
    void completeLegacyImport() const;

    const char *m_fileName;
    const char *m_legacyFileName;
    QString m_damagedSentence;
    QString m_dataFolder;

    // A digest of the bytes the file at m_knownPath holds as far as this
    // store knows (read or written by it); nothing when unknown or there was
    // no file. A digest rather than the bytes keeps a large store from being
    // held twice.
    mutable std::optional<QByteArray> m_fileDigest;
    mutable QString m_knownPath;
    // An older file was imported and has not yet been removed.
    mutable bool m_legacyImportPending = false;
    // The store's file was not read (an older file could not be), so the
    // content does not replace it.
    bool m_fileNotRead = false;
};

} // namespace ov
