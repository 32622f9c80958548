/*
 * A plain-text label that shows the current note location. It reads the locations from the set
 * source, or from the current source at each call, and asks LocationPanelState for the text and
 * the visibility, which it then applies.
 */
#include "ui/notes/NoteLocationPanel.h"

#include <QSizePolicy>

namespace ov {

NoteLocationPanel::NoteLocationPanel(QWidget *parent)
    : QLabel(parent)
{
    setObjectName(QStringLiteral("PanelNoteLocation"));
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    // A long name must not widen the tree's page.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // Without auto-fill the grey Window colour would not be painted behind the text.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::gray);
    colours.setColor(QPalette::WindowText, Qt::white);
    setPalette(colours);
    setContentsMargins(4, 2, 4, 2);
    // It stays hidden until an update reports that it should show.
    hide();
}

void NoteLocationPanel::updateLocation(const QString &currentFolder, const QString &defaultFolder)
{
    updateLocation(
        ReadNoteLocations(m_source.value_or(CurrentNoteLocationsSource())), currentFolder, defaultFolder);
}

void NoteLocationPanel::updateLocation(
    const QList<NoteLocation> &locations, const QString &currentFolder, const QString &defaultFolder)
{
    const NoteLocationPanelState state = LocationPanelState(locations, currentFolder, defaultFolder);
    setText(state.text);
    setVisible(state.visible);
}

} // namespace ov
