#pragma once

#include "notes/NoteLocations.h"

#include <QLabel>
#include <optional>

namespace ov {

// `PanelNoteLocation`: a one-line bar, white text on grey, at the top of the
// note tree's page. It names the current note location and shows only while
// that is not the default notes folder. Every refill of the note tree calls
// updateLocation().
class NoteLocationPanel : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NoteLocationPanel)

public:
    explicit NoteLocationPanel(QWidget *parent = nullptr);

    // The locations file to read; without one, the config folder's
    // "velinpad.paths" of the process-wide settings is read at each update.
    void setSource(const NoteLocationsSource &source) { m_source = source; }

    // Reads the locations file and sets the text and the visibility.
    void updateLocation(const QString &currentFolder, const QString &defaultFolder);
    // The same from an already read list of locations.
    void updateLocation(
        const QList<NoteLocation> &locations, const QString &currentFolder, const QString &defaultFolder);

private:
    std::optional<NoteLocationsSource> m_source;
};

} // namespace ov
