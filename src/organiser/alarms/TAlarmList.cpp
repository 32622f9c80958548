/*
 * Keeps the alarm list: it owns its items, writes and reads them as alarm records under a body
 * element, and imports the older tab-separated text file. Saving and loading go through the
 * OrganiserStore base methods, while writeContent and readContent hold the layout of an alarm
 * record. The legacy import parses each line into a LegacyAlarmLine and appends a new item for it,
 * so it adds to whatever the list already holds.
 */
#include "organiser/alarms/TAlarmList.h"

#include "core/FileOps.h"
#include "organiser/store/OrgXmlFields.h"
#include "organiser/store/Organiser.h"

#include <algorithm>
#include <array>
#include <optional>

namespace ov {

namespace {

constexpr char kLegacyFile[] = "velinpad.clo";

// The element names of the nine flags, in the order of the legacy flags field.
constexpr std::array<const char16_t *, 9> kFlagNames { u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat", u"Sun",
    u"Month", u"Year" };

// The order is the same as in kFlagNames and the legacy flags field, so index i means the same
// flag in all three.
std::array<bool *, 9> flagFields(TAlarmItem &a)
{
    return { &a.Mon, &a.Tue, &a.Wed, &a.Thu, &a.Fri, &a.Sat, &a.Sun, &a.Month, &a.Year };
}

std::array<bool, 9> flagValues(const TAlarmItem &a)
{
    return { a.Mon, a.Tue, a.Wed, a.Thu, a.Fri, a.Sat, a.Sun, a.Month, a.Year };
}

// An optional sign followed by decimal digits, nothing else.
std::optional<qint64> strictInteger(QStringView text)
{
    QStringView digits = text;
    if (digits.startsWith(u'+') || digits.startsWith(u'-'))
        digits = digits.sliced(1);
    // Eighteen digits at most keep toLongLong within qint64.
    if (digits.isEmpty() || digits.size() > 18)
        return std::nullopt;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    return text.toLongLong();
}

// The date field: a number of eight digits "yyyymmdd" whose parts are held
// to their ranges; a day its month does not have gives the zero date. So
// does a field that is not a number at all, like one that is too short.
OrgDateTime legacyDate(QString field)
{
    // A field of any other length becomes 01012001, whose leading zero drops out below, so it
    // yields the zero date.
    if (field.size() != 8)
        field = QStringLiteral("01012001");
    const std::optional<qint64> number = strictInteger(field);
    if (!number)
        return 0;
    // Written back as digits, leading zeros drop out.
    const QString digits = QString::number(*number < 0 ? -*number : *number);
    // This also turns away a signed field such as +1234567, whose digits number only seven.
    if (*number < 0 || digits.size() < 8)
        return 0;
    const int year = std::clamp(digits.sliced(0, 4).toInt(), 1900, 9999);
    const int month = std::clamp(digits.sliced(4, 2).toInt(), 1, 12);
    // Example: 20231345 clamps to 2023-12-31; 20230231 stays in range but fails the check as 31
    // February and gives 0; 18000505 reads as 1900-05-05.
    const int day = std::clamp(digits.sliced(6, 2).toInt(), 1, 31);
    if (!QDate::isValid(year, month, day))
        return 0;
    return OrgFromDate(QDate(year, month, day));
}

int partValue(QStringView part)
{
    const std::optional<qint64> n = strictInteger(part);
    // The value is clamped before the narrowing cast; -1 then becomes 0 through the caller's
    // range.
    return n ? static_cast<int>(std::clamp<qint64>(*n, -1, 100)) : 0;
}

// The time field: "hhnnss" read two digits at a time from its digits, or
// "hh:nn[:ss]"; each part held to its range, a missing part 0.
OrgDateTime legacyTime(QString field)
{
    // Only six-character fields survive, so 12:30 reads as 01:01:01, while 1:2:03 takes the colon
    // path.
    if (field.size() != 6)
        field = QStringLiteral("010101");
    QList<QStringView> parts;
    QString digits;
    if (field.contains(u':')) {
        const QStringView view(field);
        for (const QStringView p : view.split(u':'))
            parts.append(p);
    } else {
        for (const QChar c : field) {
            if (c >= u'0' && c <= u'9')
                digits += c;
        }
        // Pairs are taken from the start: 12a345 keeps 12345 and gives 12, 34 and 5.
        for (qsizetype i = 0; i < digits.size() && parts.size() < 3; i += 2)
            parts.append(QStringView(digits).sliced(i, std::min<qsizetype>(2, digits.size() - i)));
    }
    const int hour = parts.size() > 0 ? std::clamp(partValue(parts[0]), 0, 23) : 0;
    const int minute = parts.size() > 1 ? std::clamp(partValue(parts[1]), 0, 59) : 0;
    const int second = parts.size() > 2 ? std::clamp(partValue(parts[2]), 0, 59) : 0;
    return OrgFromTime(QTime(hour, minute, second));
}

// The last-alarm field: the first eight of its digits as "yyyymmdd". Fewer
// digits, or a date that does not exist, read as "never rang".
OrgDateTime legacyLastAlarm(const QString &field)
{
    QString digits;
    for (const QChar c : field) {
        if (c >= u'0' && c <= u'9') {
            digits += c;
            // Stops at eight digits and skips anything between them, so 2023-05-17 reads as
            // 20230517.
            if (digits.size() == 8)
                break;
        }
    }
    if (digits.size() < 8)
        return 0;
    const QDate date(digits.sliced(0, 4).toInt(), digits.sliced(4, 2).toInt(), digits.sliced(6, 2).toInt());
    return date.isValid() ? OrgFromDate(date) : 0;
}

} // namespace

LegacyAlarmLine ParseLegacyAlarmLine(const QString &line)
{
    QStringList fields;
    QString current;
    for (const QChar c : line) {
        // Each tab, carriage return or line feed ends a field, so adjacent separators make empty
        // fields and a trailing CR adds an empty last field.
        if (c == u'\t' || c == u'\r' || c == u'\n') {
            fields.append(current);
            current.clear();
        } else {
            current += c;
        }
    }
    fields.append(current);
    // An absent field reads as an empty string: the date then gives 0, the time 01:01:01 and the
    // last alarm 0.
    const auto field = [&fields](int i) { return i < fields.size() ? fields.at(i) : QString(); };

    LegacyAlarmLine out;
    out.remindTime = legacyDate(field(0)) + legacyTime(field(1));
    out.info = field(2);
    const QString flags = field(3);
    // Only the character 1 sets a flag; positions beyond the field's length stay as
    // LegacyAlarmLine leaves them.
    for (int i = 0; i < 9 && i < flags.size(); ++i)
        out.flags[i] = flags.at(i) == u'1';
    out.lastAlarm = legacyLastAlarm(field(4));
    return out;
}

// --- TAlarmList --------------------------------------------------------------

TAlarmList::TAlarmList()
    : OrganiserStore(organiser::kAlarmFile, kLegacyFile, kAlarmStoreSentence)
{ }

TAlarmItem *TAlarmList::AddItem()
{
    // Items are owned by m_items through unique_ptr, so the returned pointer stays valid until
    // DeleteItem or Clear destroys the item.
    m_items.push_back(std::make_unique<TAlarmItem>());
    return m_items.back().get();
}

void TAlarmList::DeleteItem(TAlarmItem *item)
{
    // A pointer the list does not hold changes nothing; erasing destroys the item, so the caller's
    // pointer must not be used afterwards.
    const auto it = std::find_if(
        m_items.begin(), m_items.end(), [item](const auto &owned) { return owned.get() == item; });
    if (it != m_items.end())
        m_items.erase(it);
}

void TAlarmList::Clear()
{
    while (!m_items.empty())
        m_items.pop_back();
}

XmlDocument TAlarmList::ToDocument() const
{
    return toDocument();
}

void TAlarmList::writeContent(XmlDocument &doc) const
{
    XmlNode body = doc.addContainer(u"body");
    for (const auto &alarm : m_items) {
        XmlNode node = body.appendChild(u"alarm");
        node.writeText(u"Info", alarm->Info);
        orgxml::WriteDateTime(node, u"RemindTime", alarm->RemindTime);
        const auto flags = flagValues(*alarm);
        for (size_t i = 0; i < flags.size(); ++i) {
            // Only set flags are written; readContent reads a missing one as false, so the round
            // trip keeps all nine.
            if (flags[i])
                node.writeBool(kFlagNames[i], true);
        }
        // An alarm that never rang writes no LastAlarm element.
        if (alarm->LastAlarm != 0)
            orgxml::WriteDateTime(node, u"LastAlarm", alarm->LastAlarm);
    }
}

QByteArray TAlarmList::SaveToBytes() const
{
    return toBytes();
}

bool TAlarmList::SaveToFile() const
{
    return saveFile();
}

void TAlarmList::readContent(const XmlDocument &document)
{
    const QList<XmlNode> records = document.container(u"body").records();
    // Reading appends to the items already held rather than replacing them.
    m_items.reserve(m_items.size() + static_cast<size_t>(records.size()));
    for (const XmlNode &record : records) {
        TAlarmItem *alarm = AddItem();
        alarm->Info = record.readText(u"Info");
        alarm->RemindTime = orgxml::ReadDateTime(record, u"RemindTime");
        const auto flags = flagFields(*alarm);
        for (size_t i = 0; i < flags.size(); ++i)
            *flags[i] = record.readBool(kFlagNames[i], false);
        // Only the date part of LastAlarm is kept.
        alarm->LastAlarm = OrgDateOf(orgxml::ReadDateTime(record, u"LastAlarm"));
    }
}

bool TAlarmList::LoadFromBytes(const QByteArray &bytes)
{
    return loadBytes(bytes);
}

bool TAlarmList::ImportLegacy()
{
    QStringList lines;
    // When the file cannot be read, nothing is added and the import reports false.
    if (!LoadTextLines(LegacyFileName(), lines))
        return false;
    for (const QString &line : lines) {
        // Blank lines are skipped, but a line holding only a tab still becomes an alarm.
        if (line.isEmpty())
            continue;
        const LegacyAlarmLine parsed = ParseLegacyAlarmLine(line);
        TAlarmItem *alarm = AddItem();
        alarm->RemindTime = parsed.remindTime;
        alarm->Info = parsed.info;
        const auto flags = flagFields(*alarm);
        for (size_t i = 0; i < flags.size(); ++i)
            *flags[i] = parsed.flags[i];
        alarm->LastAlarm = parsed.lastAlarm;
    }
    return true;
}

bool TAlarmList::LoadFromFile()
{
    return loadFile();
}

} // namespace ov
