/*
 * Marks a QTextDocument as private through a boolean dynamic property; a null document is ignored
 * and reads as not private.
 */
#include "core/PrivateText.h"

#include <QTextDocument>
#include <QVariant>

namespace ov {

namespace {
constexpr char kProperty[] = "ovPrivateText";
}

void SetPrivateText(QTextDocument *document, bool on)
{
    if (document)
        document->setProperty(kProperty, on);
}

bool IsPrivateText(const QTextDocument *document)
{
    return document && document->property(kProperty).toBool();
}

} // namespace ov
