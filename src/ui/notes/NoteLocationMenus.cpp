/*
 * Fills a notes-location menu from a model: the default entry's check mark is set, the location
 * entries after the last separator are dropped, and one checkable action per location is appended,
 * each reporting its index through the callback. The second overload reads the locations source
 * and builds the model first. FillNoteLocationMenuOnOpen hooks aboutToShow, so the menu is rebuilt
 * from the folders callback and the source every time it opens. Entries made here are parented to
 * the menu and deleted at the next refill; actions owned elsewhere are only taken off.
 */
#include "ui/notes/NoteLocationMenus.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

namespace ov {

namespace {

// Removes what lies below the last separator; a menu without a separator
// gets one after its fixed entries.
void clearLocationEntries(QMenu *menu)
{
    const QList<QAction *> actions = menu->actions();
    qsizetype separator = -1;
    // Searching from the end keeps every fixed entry above the last separator; for [Default,
    // separator, A, B] the separator is at 1, and A and B are removed.
    for (qsizetype i = actions.size() - 1; i >= 0; --i) {
        if (actions.at(i)->isSeparator()) {
            separator = i;
            break;
        }
    }
    // The separator added on the first fill is the one later fills find, so the appended locations
    // always sit below it.
    if (separator < 0) {
        menu->addSeparator();
        return;
    }
    for (qsizetype i = separator + 1; i < actions.size(); ++i) {
        QAction *a = actions.at(i);
        menu->removeAction(a);
        // Shared command actions belong to others; only our own are freed.
        if (a->parent() == menu)
            delete a;
    }
}

QString literalCaption(QString text)
{
    // Doubling makes Qt show the ampersand instead of taking it as a mnemonic: "R&D" becomes
    // "R&&D" and shows "R&D".
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}

} // namespace

void FillNoteLocationMenu(QMenu *menu, QAction *defaultEntry, const NoteLocationMenuModel &model,
    const NoteLocationChosen &onChosen)
{
    if (!menu)
        return;
    if (defaultEntry) {
        defaultEntry->setCheckable(true);
        defaultEntry->setChecked(model.defaultChecked);
    }
    clearLocationEntries(menu);
    for (const NoteLocationMenuEntry &entry : model.entries) {
        auto *a = new QAction(literalCaption(entry.caption), menu);
        // A menu named "mnuNotesLocations" with location 3 gives "mnuNotesLocationsLocation3".
        a->setObjectName(menu->objectName() + QStringLiteral("Location") + QString::number(entry.index));
        a->setProperty(kNoteLocationIndexProperty, entry.index);
        a->setCheckable(true);
        a->setChecked(entry.checked);
        // The index is copied so the lambda holds no reference to the loop's entry; with the menu
        // as context, the connection ends when the menu is destroyed.
        const int index = entry.index;
        QObject::connect(a, &QAction::triggered, menu, [onChosen, index] {
            if (onChosen)
                onChosen(index);
        });
        menu->addAction(a);
    }
}

void FillNoteLocationMenu(QMenu *menu, QAction *defaultEntry, const NoteLocationsSource &source,
    const QString &currentFolder, const QString &defaultFolder, const NoteLocationChosen &onChosen)
{
    FillNoteLocationMenu(menu, defaultEntry,
        BuildNoteLocationMenu(ReadNoteLocations(source), currentFolder, defaultFolder), onChosen);
}

QMetaObject::Connection FillNoteLocationMenuOnOpen(QMenu *menu, QAction *defaultEntry,
    std::function<NoteLocationFolders()> folders, NoteLocationChosen onChosen,
    std::optional<NoteLocationsSource> source)
{
    // With no menu or no folders callback, nothing is connected and an empty connection is
    // returned.
    if (!menu || !folders)
        return {};
    return QObject::connect(menu, &QMenu::aboutToShow, menu,
        [menu, defaultEntry = QPointer<QAction>(defaultEntry), folders = std::move(folders),
            onChosen = std::move(onChosen), source] {
            const NoteLocationFolders now = folders();
            // When no source was given, it is resolved again at each opening, so later changes to
            // the settings take effect.
            FillNoteLocationMenu(menu, defaultEntry, source.value_or(CurrentNoteLocationsSource()),
                now.current, now.defaultFolder, onChosen);
        });
}

} // namespace ov
