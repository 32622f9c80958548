#pragma once

#include <QString>
#include <QStringList>

namespace ov {

// While one of these lives, informational messages (MessageKind::Information)
// that this thread shows through ShowMessage are gathered instead of shown,
// and shown as one message when the outermost one ends: a save of everything
// on a full disk says what failed once, not in one box per file. Questions
// are still asked at once. The same message twice is shown once.
class MessageGathering
{
public:
    // `heading` begins the gathered message (empty: none).
    explicit MessageGathering(const QString &heading);
    ~MessageGathering();
    MessageGathering(const MessageGathering &) = delete;
    MessageGathering &operator=(const MessageGathering &) = delete;

    // What was gathered so far (by this and the enclosing gatherings).
    QStringList messages() const;

    // The outermost gathering of this thread, if any, takes the message.
    static bool gatherIfActive(const QString &text);

private:
    MessageGathering *m_outer = nullptr; // the outermost gathering, which shows
    QString m_heading;
    QStringList m_messages;
};

} // namespace ov
