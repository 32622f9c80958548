/*
 * Converts text formats to and from JSON arrays: each property value becomes [tag, value...] with
 * a short type tag, and a format becomes [type, [id, tag, value...], ...]. EncodeTextFormat walks
 * the properties and drops any that EncodeValue refuses. DecodeTextFormat strips each id and hands
 * the rest to DecodeFormatValue. DecodeFormatValue checks every number against a range, so a value
 * that is out of range, of the wrong JSON type or nested too deeply comes back as an invalid
 * QVariant. Value lists recurse with a depth counter, and both directions stop at kMaxValueDepth.
 */
#include "documents/rvf/RvfFormatCodec.h"

#include <QBrush>
#include <QColor>
#include <QJsonArray>
#include <QPen>
#include <QStringList>
#include <QTextLength>
#include <QTextOption>
#include <cmath>

namespace ov {

namespace {

// Deepest nesting of value lists we write or read (tab lists are one level).
constexpr int kMaxValueDepth = 4;

// Checked on both encode and decode, so a file that carries these ids still cannot set them.
bool IsSkippedProperty(int id)
{
    return id == QTextFormat::ObjectIndex || id == QTextFormat::TableCellRowSpan
        || id == QTextFormat::TableCellColumnSpan;
}

// Colours are stored as "#AARRGGBB"; an invalid colour as "".
QString EncodeColor(const QColor &c)
{
    if (!c.isValid())
        return QString();
    // rgba() holds alpha in the top byte and is padded to 8 hex digits; opaque red, 0xFFFF0000,
    // becomes "#ffff0000".
    return QStringLiteral("#%1").arg(c.rgba(), 8, 16, QLatin1Char('0'));
}

std::optional<QColor> DecodeColor(const QJsonValue &v)
{
    if (!v.isString())
        return std::nullopt;
    const QString s = v.toString();
    // The empty string is the written form of an invalid colour, so it decodes to one rather than
    // to nothing.
    if (s.isEmpty())
        return QColor();
    // Anything other than '#' plus exactly 8 characters is damage.
    if (s.size() != 9 || s[0] != u'#')
        return std::nullopt;
    bool ok = false;
    const uint rgba = s.mid(1).toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    return QColor::fromRgba(rgba);
}

// Numbers of formats (sizes, margins, weights, flags) stay far below this;
// a larger one is damage, and could make laying the document out or drawing
// its glyphs and pictures cost absurd amounts of memory.
constexpr double kMaxMagnitude = 1e7;

// Refuses NaN, infinities and magnitudes over 1e7; 2e7 or -1e8 fail, while 1e7 itself passes.
bool Storable(double d)
{
    return std::isfinite(d) && std::fabs(d) <= kMaxMagnitude;
}

bool IsFiniteNumber(const QJsonValue &v)
{
    return v.isDouble() && Storable(v.toDouble());
}

std::optional<int> IntIn(const QJsonValue &v, int lo, int hi)
{
    // Finiteness is checked first so that the floor comparison and the int conversion below only
    // see real numbers.
    if (!v.isDouble() || !std::isfinite(v.toDouble()))
        return std::nullopt;
    const double d = v.toDouble();
    // The value must be whole and inside [lo, hi]: with lo 0 and hi 5, the values 3.5 and 12 both
    // give nothing.
    if (d != std::floor(d) || d < lo || d > hi)
        return std::nullopt;
    return int(d);
}

QJsonArray EncodeLength(const QTextLength &l)
{
    // Only the length type and raw value are written; the caller has already checked that the raw
    // value is storable.
    return QJsonArray { int(l.type()), l.rawValue() };
}

std::optional<QTextLength> DecodeLength(const QJsonValue &v)
{
    const QJsonArray a = v.toArray();
    if (a.size() != 2)
        return std::nullopt;
    const std::optional<int> type = IntIn(a[0], QTextLength::VariableLength, QTextLength::PercentageLength);
    if (!type || !IsFiniteNumber(a[1]))
        return std::nullopt;
    return QTextLength(QTextLength::Type(*type), a[1].toDouble());
}

std::optional<QJsonArray> EncodeValue(const QVariant &value, int depth)
{
    const int type = value.metaType().id();
    switch (type) {
    case QMetaType::Bool:
        return QJsonArray { QStringLiteral("b"), value.toBool() };
    case QMetaType::Int:
        // Ints beyond ±1e7 are dropped, which matches the range DecodeFormatValue accepts for "i".
        if (!Storable(value.toInt()))
            return std::nullopt;
        return QJsonArray { QStringLiteral("i"), value.toInt() };
    case QMetaType::Double: {
        const double d = value.toDouble();
        if (!Storable(d))
            return std::nullopt;
        return QJsonArray { QStringLiteral("d"), d };
    }
    case QMetaType::Float: {
        // The float is widened only for the check and for JSON; its own tag lets the decoder
        // rebuild a float rather than a double.
        const double d = value.toFloat();
        if (!Storable(d))
            return std::nullopt;
        return QJsonArray { QStringLiteral("f"), d };
    }
    case QMetaType::QString:
        return QJsonArray { QStringLiteral("s"), value.toString() };
    case QMetaType::QStringList:
        return QJsonArray { QStringLiteral("sl"), QJsonArray::fromStringList(value.toStringList()) };
    case QMetaType::QColor:
        return QJsonArray { QStringLiteral("c"), EncodeColor(value.value<QColor>()) };
    case QMetaType::QBrush: {
        const QBrush b = value.value<QBrush>();
        // Gradients and textures are no editor formats; they are not kept.
        if (b.style() > Qt::DiagCrossPattern)
            return std::nullopt;
        return QJsonArray { QStringLiteral("br"), int(b.style()), EncodeColor(b.color()) };
    }
    case QMetaType::QPen: {
        const QPen p = value.value<QPen>();
        // Custom dash styles, patterned pen brushes beyond DiagCrossPattern and unstorable widths
        // make the pen unstorable.
        if (p.style() > Qt::DashDotDotLine || p.brush().style() > Qt::DiagCrossPattern
            || !Storable(p.widthF()))
            return std::nullopt;
        // The positions of the fields are fixed: DecodeFormatValue reads style from a[1], width
        // from a[2], colour from a[3], cap from a[4] and join from a[5].
        return QJsonArray { QStringLiteral("pen"), int(p.style()), p.widthF(), EncodeColor(p.color()),
            int(p.capStyle()), int(p.joinStyle()) };
    }
    case QMetaType::QVariantList: {
        // The top call passes depth 0, so lists may nest four levels; a list met at depth 4 is
        // refused.
        if (depth >= kMaxValueDepth)
            return std::nullopt;
        QJsonArray items;
        for (const QVariant &v : value.toList()) {
            const std::optional<QJsonArray> e = EncodeValue(v, depth + 1);
            // One unstorable element drops the whole list rather than writing a shorter one.
            if (!e)
                return std::nullopt;
            items.append(*e);
        }
        return QJsonArray { QStringLiteral("l"), items };
    }
    default:
        break;
    }
    // Types not handled by the switch are matched here by their meta type.
    if (value.metaType() == QMetaType::fromType<QTextLength>()) {
        const QTextLength l = value.value<QTextLength>();
        if (!Storable(l.rawValue()))
            return std::nullopt;
        return QJsonArray { QStringLiteral("len"), EncodeLength(l) };
    }
    if (value.metaType() == QMetaType::fromType<QTextOption::Tab>()) {
        const QTextOption::Tab t = value.value<QTextOption::Tab>();
        if (!Storable(t.position))
            return std::nullopt;
        // The delimiter is written as its UTF-16 code unit, which the decoder range-checks to
        // 0..0xFFFF.
        return QJsonArray { QStringLiteral("tab"), t.position, int(t.type), int(t.delimiter.unicode()) };
    }
    // Any other type gives nothing; EncodeTextFormat then leaves the property out.
    return std::nullopt;
}

} // namespace

std::optional<QJsonArray> EncodeFormatValue(const QVariant &value)
{
    return EncodeValue(value, 0);
}

QVariant DecodeFormatValue(const QJsonArray &a, int depth, bool &unknownTag)
{
    // Reset first, so the flag is true only when the tag is unknown.
    unknownTag = false;
    // Most tags read only a[1], so extra trailing elements are ignored; br, pen and tab check
    // their exact size.
    if (a.size() < 2 || !a[0].isString())
        return QVariant();
    const QString tag = a[0].toString();
    const QJsonValue v = a[1];
    if (tag == u"b")
        return v.isBool() ? QVariant(v.toBool()) : QVariant();
    if (tag == u"i") {
        // Accepts the same ±1e7 range that encoding allows.
        const std::optional<int> i = IntIn(v, -int(kMaxMagnitude), int(kMaxMagnitude));
        return i ? QVariant(*i) : QVariant();
    }
    if (tag == u"d")
        return IsFiniteNumber(v) ? QVariant(v.toDouble()) : QVariant();
    if (tag == u"f")
        return IsFiniteNumber(v) ? QVariant(float(v.toDouble())) : QVariant();
    if (tag == u"s")
        return v.isString() ? QVariant(v.toString()) : QVariant();
    if (tag == u"sl") {
        if (!v.isArray())
            return QVariant();
        QStringList list;
        for (const QJsonValue &s : v.toArray()) {
            if (!s.isString())
                return QVariant();
            list.append(s.toString());
        }
        return list;
    }
    if (tag == u"c") {
        const std::optional<QColor> c = DecodeColor(v);
        return c ? QVariant(*c) : QVariant();
    }
    if (tag == u"br") {
        // Accepts the same range of brush styles that encoding keeps.
        const std::optional<int> style = IntIn(v, Qt::NoBrush, Qt::DiagCrossPattern);
        const std::optional<QColor> c = a.size() == 3 ? DecodeColor(a[2]) : std::nullopt;
        if (!style || !c)
            return QVariant();
        return QBrush(*c, Qt::BrushStyle(*style));
    }
    if (tag == u"pen") {
        if (a.size() != 6)
            return QVariant();
        const std::optional<int> style = IntIn(v, Qt::NoPen, Qt::DashDotDotLine);
        const std::optional<QColor> c = DecodeColor(a[3]);
        // Cap and join values are spread-out flag values, so being in range is not enough; 5 lies
        // between FlatCap and RoundCap but names no cap, so the named-value checks below refuse
        // it.
        const std::optional<int> cap = IntIn(a[4], 0, Qt::RoundCap);
        const std::optional<int> join = IntIn(a[5], 0, Qt::SvgMiterJoin);
        const bool capOk = cap && (*cap == Qt::FlatCap || *cap == Qt::SquareCap || *cap == Qt::RoundCap);
        const bool joinOk = join
            && (*join == Qt::MiterJoin || *join == Qt::BevelJoin || *join == Qt::RoundJoin
                || *join == Qt::SvgMiterJoin);
        // The width must be storable and not negative.
        if (!style || !IsFiniteNumber(a[2]) || a[2].toDouble() < 0 || !c || !capOk || !joinOk)
            return QVariant();
        QPen pen(QBrush(*c), a[2].toDouble(), Qt::PenStyle(*style), Qt::PenCapStyle(*cap),
            Qt::PenJoinStyle(*join));
        return pen;
    }
    if (tag == u"len") {
        const std::optional<QTextLength> l = DecodeLength(v);
        return l ? QVariant::fromValue(*l) : QVariant();
    }
    if (tag == u"tab") {
        if (a.size() != 4 || !IsFiniteNumber(v))
            return QVariant();
        const std::optional<int> type = IntIn(a[2], QTextOption::LeftTab, QTextOption::DelimiterTab);
        const std::optional<int> delim = IntIn(a[3], 0, 0xFFFF);
        if (!type || !delim)
            return QVariant();
        return QVariant::fromValue(
            QTextOption::Tab(v.toDouble(), QTextOption::TabType(*type), QChar(*delim)));
    }
    if (tag == u"l") {
        // Depth counts the same way as in EncodeValue.
        if (!v.isArray() || depth >= kMaxValueDepth)
            return QVariant();
        QVariantList list;
        for (const QJsonValue &e : v.toArray()) {
            bool unknown = false;
            // A non-array element becomes an empty array and fails the size check. An element with
            // an unknown tag also fails; the whole list is then invalid with unknownTag left
            // false, so the caller counts it as damage.
            const QVariant item = DecodeFormatValue(e.toArray(), depth + 1, unknown);
            if (!item.isValid())
                return QVariant();
            list.append(item);
        }
        return list;
    }
    // Only a string tag that is none of the known ones reaches this point; the caller skips it
    // without marking damage.
    unknownTag = true;
    return QVariant();
}

QJsonArray EncodeTextFormat(const QTextFormat &format)
{
    // Properties come in ascending id order from the QMap. An int weight of 700, for example, is
    // written as [its property id, "i", 700].
    QJsonArray out { format.type() };
    const QMap<int, QVariant> props = format.properties();
    for (auto it = props.cbegin(); it != props.cend(); ++it) {
        if (IsSkippedProperty(it.key()))
            continue;
        const std::optional<QJsonArray> value = EncodeValue(it.value(), 0);
        if (!value)
            continue;
        QJsonArray prop { it.key() };
        for (const QJsonValue &v : *value)
            prop.append(v);
        out.append(prop);
    }
    return out;
}

std::optional<QTextFormat> DecodeTextFormat(const QJsonValue &value, bool &damaged)
{
    const QJsonArray a = value.toArray();
    // Type ids 1 to 5 pass the range check, but 4 is refused below; a format that cannot be read
    // at all sets damaged and gives nothing.
    const std::optional<int> type = a.isEmpty() ? std::nullopt : IntIn(a[0], 1, 5);
    if (!type
        || (*type != QTextFormat::BlockFormat && *type != QTextFormat::CharFormat
            && *type != QTextFormat::ListFormat && *type != QTextFormat::FrameFormat)) {
        damaged = true;
        return std::nullopt;
    }
    QTextFormat format(*type);
    for (qsizetype i = 1; i < a.size(); ++i) {
        const QJsonArray prop = a[i].toArray();
        // A bad id marks damage but does not stop decoding; the next property is still read.
        const std::optional<int> id = prop.isEmpty() ? std::nullopt : IntIn(prop[0], 1, 0x7FFFFFFF);
        if (!id) {
            damaged = true;
            continue;
        }
        if (IsSkippedProperty(*id))
            continue;
        bool unknownTag = false;
        // Drops the id, so DecodeFormatValue sees [tag, value...].
        QJsonArray encoded = prop;
        encoded.removeFirst();
        const QVariant v = DecodeFormatValue(encoded, 0, unknownTag);
        if (v.isValid())
            format.setProperty(*id, v);
        else if (!unknownTag)
            damaged = true;
    }
    // A format is returned even if none of its properties could be read.
    return format;
}

} // namespace ov
