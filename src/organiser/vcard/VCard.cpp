/*
 * Reads vCard text into contacts and writes contacts as vCard 3.0 or 4.0. Reading first joins
 * folded and soft-broken lines. It then parses each logical line into a Property: group, name and
 * parameters, plus a value decoded from quoted-printable and from its charset but still escaped.
 * Properties between BEGIN and END are gathered into a Card, and contactOf turns each Card into a
 * contact. Unescaping and splitting into components happen only where a field is taken. Writing
 * escapes each text, folds every line at 75 octets and ends it with CRLF. MergeContacts appends
 * only the incoming contacts that IsSameContact matches with no item already in the list.
 */
#include "organiser/vcard/VCard.h"

#include "core/TextCodec.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QStringDecoder>
#include <optional>

namespace ov {

namespace {

// Extension properties: WriteVCards emits them and contactOf reads them, so these contact fields
// survive a round trip through this code.
const QString kBdayLabel = QStringLiteral("X-OSTRAVELINA-BDAY-LABEL");
const QString kInfo = QStringLiteral("X-OSTRAVELINA-INFO");
const QString kRemind = QStringLiteral("X-OSTRAVELINA-REMIND");
const QString kRemindDays = QStringLiteral("X-OSTRAVELINA-REMIND-DAYS");

// ---- reading ---------------------------------------------------------------

struct Property
{
    // The part before the first '.', such as "ITEM1" in "item1.X-ABDATE"; contactOf pairs dates
    // and labels by it.
    QString group; // upper-case, empty when none
    QString name; // upper-case
    // Bare 2.1 parameters are filed under ENCODING or TYPE.
    QHash<QString, QStringList> params; // upper-case keys
    QString value; // decoded, still escaped
};

// Where the name part of a line ends: the first ':' outside quotes.
qsizetype colonOf(const QByteArray &line)
{
    // A ':' inside a quoted parameter value is not taken as the end of the name part.
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == ':' && !quoted)
            return i;
    }
    return -1;
}

bool isQuotedPrintable(const QByteArray &line)
{
    const qsizetype colon = colonOf(line);
    // colon > 0 requires a name before the colon. Only the name part is searched, so the word
    // appearing in a value does not count.
    return colon > 0 && line.left(colon).toUpper().contains("QUOTED-PRINTABLE");
}

// Physical lines joined into logical ones: a line that begins with a blank
// or a tab continues the one before (folding), and a quoted-printable value
// ending in "=" continues on the next line (the soft line break of 2.1).
QList<QByteArray> logicalLines(const QByteArray &bytes)
{
    QList<QByteArray> physical;
    qsizetype start = 0;
    // Running to i == size adds the last line even without a terminator. Each of CR, LF and CRLF
    // ends a line.
    for (qsizetype i = 0; i <= bytes.size(); ++i) {
        if (i == bytes.size() || bytes[i] == '\n' || bytes[i] == '\r') {
            physical.append(bytes.mid(start, i - start));
            // CRLF counts as one break, so no empty line appears between the two characters.
            if (i + 1 < bytes.size() && bytes[i] == '\r' && bytes[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    QList<QByteArray> lines;
    bool softBreak = false;
    for (const QByteArray &line : physical) {
        // After a soft break, the previous line's "=" is removed and this line is appended whole,
        // leading blanks included.
        if (!lines.isEmpty() && softBreak) {
            lines.last().chop(1); // the "="
            lines.last().append(line);
        } else if (!lines.isEmpty() && !line.isEmpty() && (line[0] == ' ' || line[0] == '\t')) {
            lines.last().append(line.mid(1));
        } else {
            lines.append(line);
        }
        // Checked on the joined line, so a value with several soft breaks keeps joining for as
        // long as its name part declares QUOTED-PRINTABLE.
        softBreak = lines.last().endsWith('=') && isQuotedPrintable(lines.last());
    }
    return lines;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

QByteArray decodeQuotedPrintable(const QByteArray &in)
{
    QByteArray out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        // Only "=" followed by two hex digits is decoded. Any other "=", such as "=ZZ" or an "=4"
        // at the end, is kept as it is.
        if (in[i] == '=' && i + 2 < in.size() && hexValue(in[i + 1]) >= 0 && hexValue(in[i + 2]) >= 0) {
            // For example, "=3D" gives one '=' byte.
            out.append(char(hexValue(in[i + 1]) * 16 + hexValue(in[i + 2])));
            i += 2;
        } else {
            out.append(in[i]);
        }
    }
    return out;
}

QString decodeCharset(const QByteArray &bytes, const QString &charset)
{
    const QString cs = charset.toUpper();
    if (cs == u"UTF-8" || cs == u"UTF8")
        return QString::fromUtf8(bytes);
    if (cs == u"ISO-8859-1" || cs == u"LATIN1")
        return QString::fromLatin1(bytes);
    if (cs == u"WINDOWS-1252" || cs == u"CP1252")
        return DecodeWindows1252(bytes);
    // Any other name goes through QStringDecoder. An unknown name, a decoding error or a missing
    // CHARSET (empty) falls back to DecodeUtf8OrAnsi.
    if (!cs.isEmpty()) {
        QStringDecoder decoder(cs.toLatin1().constData());
        if (decoder.isValid()) {
            QString text = decoder(bytes);
            if (!decoder.hasError())
                return text;
        }
    }
    return DecodeUtf8OrAnsi(bytes);
}

// Splits at `sep` outside double quotes.
QList<QByteArray> splitOutsideQuotes(const QByteArray &text, char sep)
{
    QList<QByteArray> parts;
    QByteArray current;
    bool quoted = false;
    for (const char c : text) {
        // Quote characters stay in the parts; parseLine strips the surrounding pair later.
        if (c == '"')
            quoted = !quoted;
        if (c == sep && !quoted) {
            parts.append(current);
            current.clear();
        } else {
            current.append(c);
        }
    }
    // There is always at least one part, so head.first() in parseLine always exists.
    parts.append(current);
    return parts;
}

std::optional<Property> parseLine(const QByteArray &line)
{
    const qsizetype colon = colonOf(line);
    // A line with no colon, or with nothing before it, is not a property, and ReadVCards skips it.
    if (colon <= 0)
        return std::nullopt;
    const QList<QByteArray> head = splitOutsideQuotes(line.left(colon), ';');
    Property p;
    QString name = QString::fromLatin1(head.first()).trimmed().toUpper();
    if (const qsizetype dot = name.indexOf(u'.'); dot >= 0) {
        p.group = name.left(dot);
        name = name.mid(dot + 1);
    }
    p.name = name;
    for (qsizetype i = 1; i < head.size(); ++i) {
        const QString param = QString::fromUtf8(head[i]).trimmed();
        const qsizetype eq = param.indexOf(u'=');
        QString key;
        QString values;
        if (eq < 0) {
            // Version 2.1 names parameter values alone ("HOME", "QUOTED-PRINTABLE").
            const QString bare = param.toUpper();
            // For example, "TEL;HOME;VOICE" gives TYPE ["HOME", "VOICE"], and a bare
            // "QUOTED-PRINTABLE" gives ENCODING.
            key = (bare == u"QUOTED-PRINTABLE" || bare == u"BASE64" || bare == u"8BIT" || bare == u"7BIT")
                ? QStringLiteral("ENCODING")
                : QStringLiteral("TYPE");
            values = param;
        } else {
            key = param.left(eq).trimmed().toUpper();
            values = param.mid(eq + 1);
        }
        // Each comma-separated value becomes its own entry: TYPE=home,pref gives ["home", "pref"].
        for (const QByteArray &v : splitOutsideQuotes(values.toUtf8(), ',')) {
            QString value = QString::fromUtf8(v).trimmed();
            // Quotes are stripped only when both ends carry one.
            if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
                value = value.mid(1, value.size() - 2);
            p.params[key].append(value);
        }
    }
    QByteArray raw = line.mid(colon + 1);
    const QStringList encoding = p.params.value(QStringLiteral("ENCODING"));
    // Quoted-printable is decoded first, because its output is the bytes the charset then decodes.
    if (encoding.contains(QStringLiteral("QUOTED-PRINTABLE"), Qt::CaseInsensitive))
        raw = decodeQuotedPrintable(raw);
    p.value = decodeCharset(raw, p.params.value(QStringLiteral("CHARSET")).value(0));
    return p;
}

// The components of a structured value, split at unescaped ';' and then
// unescaped.
QString unescape(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\' && i + 1 < text.size()) {
            const QChar n = text[++i];
            // \n and \N give a newline, and any other escaped character stands for itself: "\,"
            // gives ",". A lone backslash at the end falls to the else branch and is kept.
            if (n == u'n' || n == u'N')
                out.append(u'\n');
            else
                out.append(n);
        } else {
            out.append(c);
        }
    }
    return out;
}

// An escaped character is skipped over, so "\;" stays inside its component: "Doe;John\;Jr" gives
// ["Doe", "John;Jr"]. An empty value gives one empty component.
QStringList components(const QString &value)
{
    QStringList parts;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= value.size(); ++i) {
        if (i == value.size() || value[i] == u';') {
            parts.append(unescape(QStringView(value).mid(start, i - start)));
            start = i + 1;
        } else if (value[i] == u'\\') {
            ++i;
        }
    }
    return parts;
}

// A date as vCards write it: "1996-04-15", "19960415", a date-time whose
// date part is one of these, or a date without a year ("--0415",
// "--04-15"), which gets 1604, the year address books use for "no year".
QDate parseDate(const QString &value)
{
    QString text = value.trimmed();
    if (const qsizetype t = text.indexOf(u'T'); t >= 0)
        text = text.left(t);
    // "--0415" becomes "16040415", and "--04-15" becomes "1604-04-15", which loses its dashes
    // below.
    if (text.startsWith(QStringLiteral("--")))
        text = QStringLiteral("1604") + text.mid(2);
    text.remove(u'-');
    // After the dashes are removed, exactly eight digits are needed, so "1996-4-15" (seven) is
    // rejected.
    if (text.size() != 8)
        return {};
    bool ok = true;
    for (const QChar c : text)
        ok = ok && c.isDigit();
    if (!ok)
        return {};
    // QDate makes impossible days such as 19960231 invalid, and addSlot then skips them.
    return QDate(text.left(4).toInt(), text.mid(4, 2).toInt(), text.mid(6, 2).toInt());
}

// "_$!<Anniversary>!$_" is how address books write their built-in labels.
QString cleanLabel(const QString &label)
{
    QString text = label.trimmed();
    if (text.startsWith(QStringLiteral("_$!<")) && text.endsWith(QStringLiteral(">!$_")))
        text = text.mid(4, text.size() - 8);
    return text;
}

bool isPreferred(const Property &p)
{
    // Both a TYPE value of PREF (3.0 style) and a PREF parameter (4.0 style) count.
    return p.params.value(QStringLiteral("TYPE")).contains(QStringLiteral("PREF"), Qt::CaseInsensitive)
        || p.params.contains(QStringLiteral("PREF"));
}

// Values of one property, the preferred ones first, else in file order.
QStringList byPreference(const QList<Property> &props)
{
    QStringList first;
    QStringList rest;
    for (const Property &p : props)
        (isPreferred(p) ? first : rest).append(unescape(p.value).trimmed());
    return first + rest;
}

struct Card
{
    QList<Property> props;
    const Property *find(const QString &name) const
    {
        // An ungrouped property wins; otherwise the first grouped one is used.
        for (const Property &p : props)
            if (p.name == name && p.group.isEmpty())
                return &p;
        for (const Property &p : props)
            if (p.name == name)
                return &p;
        return nullptr;
    }
    QList<Property> all(const QString &name) const
    {
        QList<Property> found;
        for (const Property &p : props)
            if (p.name == name)
                found.append(p);
        return found;
    }
    QString text(const QString &name) const
    {
        const Property *p = find(name);
        return p ? unescape(p->value) : QString();
    }
};

std::optional<TAdrItem> contactOf(const Card &card)
{
    TAdrItem item;
    const QString fullName = card.text(QStringLiteral("FN")).trimmed();
    if (const Property *n = card.find(QStringLiteral("N"))) {
        const QStringList parts = components(n->value);
        item.Name = parts.value(0).trimmed();
        item.FirstName = parts.value(1).trimmed();
    }
    if (const Property *org = card.find(QStringLiteral("ORG")))
        item.Company = components(org->value).value(0).trimmed();
    // Falls back to FN, then to the company: a card holding only "ORG:Acme" gets Name "Acme". A
    // card with none of these yields nullopt, which ReadVCards counts as nameless.
    if (item.Name.isEmpty() && item.FirstName.isEmpty())
        item.Name = !fullName.isEmpty() ? fullName : item.Company;
    if (item.Name.isEmpty() && item.FirstName.isEmpty())
        return std::nullopt;

    item.NickName = card.text(QStringLiteral("NICKNAME")).trimmed();
    const QList<Property> adrs = card.all(QStringLiteral("ADR"));
    if (!adrs.isEmpty()) {
        // Takes the first preferred ADR, else the first ADR.
        const Property *adr = &adrs.first();
        for (const Property &p : adrs)
            if (isPreferred(p)) {
                adr = &p;
                break;
            }
        const QStringList parts = components(adr->value);
        // Uses the standard ADR component order (PO box, extended, street, locality, region,
        // postal code, country). For example, ";;Main St 1;Town;Region;12345;Land" gives Street
        // "Main St 1", Address "12345 Town, Region" and Country "Land".
        QStringList street { parts.value(2).trimmed(), parts.value(1).trimmed() };
        street.removeAll(QString());
        item.Street = street.join(QStringLiteral(", "));
        QStringList town { parts.value(5).trimmed(), parts.value(3).trimmed() };
        town.removeAll(QString());
        item.Address = town.join(u' ');
        if (const QString region = parts.value(4).trimmed(); !region.isEmpty())
            item.Address += (item.Address.isEmpty() ? QString() : QStringLiteral(", ")) + region;
        item.Country = parts.value(6).trimmed();
    }
    // The first two values by preference fill Phone and Phone2; any further numbers are dropped.
    const QStringList phones = byPreference(card.all(QStringLiteral("TEL")));
    item.Phone = phones.value(0);
    item.Phone2 = phones.value(1);
    item.EMail = byPreference(card.all(QStringLiteral("EMAIL"))).value(0);
    item.Homepage = byPreference(card.all(QStringLiteral("URL"))).value(0);
    item.Memo = card.text(QStringLiteral("NOTE"));
    item.Memo.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    item.Info = card.text(kInfo).simplified();
    const QString remind = card.text(kRemind).trimmed();
    // Only "1" or "true" in any case turns the reminder on.
    item.BirthdayReminder = remind == u"1" || remind.compare(u"TRUE", Qt::CaseInsensitive) == 0;
    // A missing or non-numeric value gives 0 from toInt, and negative values are raised to 0.
    item.BirthdayReminderDaysBefore = qMax(0, card.text(kRemindDays).trimmed().toInt());

    // Birthdays: BDAY, then the labelled dates and the anniversary, up to five.
    const QString ownName = !fullName.isEmpty() ? fullName : item.FullName().trimmed();
    int slot = 0;
    auto addSlot = [&](const QString &name, const QString &dateText) {
        const QDate date = parseDate(dateText);
        // An invalid date is skipped without using up a slot; after five slots everything is
        // skipped.
        if (slot >= kBirthdaySlots || !date.isValid())
            return;
        item.Birthdays[size_t(slot)].Name = name.isEmpty() ? ownName : name;
        item.Birthdays[size_t(slot)].Date = OrgFromDate(date);
        ++slot;
    };
    if (const Property *bday = card.find(QStringLiteral("BDAY")))
        addSlot(card.text(kBdayLabel).trimmed(), bday->value);
    // Groups are taken in the order their first X-ABDATE appears. A group holding only a label has
    // no date, and addSlot skips it.
    QStringList groups;
    for (const Property &p : card.props)
        if (p.name == u"X-ABDATE" && !p.group.isEmpty() && !groups.contains(p.group))
            groups.append(p.group);
    for (const QString &group : groups) {
        QString date;
        QString label;
        for (const Property &p : card.props) {
            if (p.group != group)
                continue;
            // If one group holds several dates or labels, the last of each wins.
            if (p.name == u"X-ABDATE")
                date = p.value;
            else if (p.name == u"X-ABLABEL")
                label = cleanLabel(unescape(p.value));
        }
        addSlot(label, date);
    }
    if (const Property *anniversary = card.find(QStringLiteral("ANNIVERSARY")))
        addSlot(QStringLiteral("Anniversary"), anniversary->value);
    return item;
}

// ---- writing ---------------------------------------------------------------

QString escapeText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // For example, "a;b" becomes "a\;b". Escaping each field separately keeps a ';' inside
        // Name from splitting the N value.
        if (c == u'\\' || c == u',' || c == u';') {
            out.append(u'\\');
            out.append(c);
        } else if (c == u'\r') {
            out.append(QStringLiteral("\\n"));
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else if (c == u'\n') {
            out.append(QStringLiteral("\\n"));
        } else {
            out.append(c);
        }
    }
    return out;
}

// One content line folded at 75 octets without splitting a UTF-8 sequence.
void appendFolded(QByteArray &out, const QString &line)
{
    const QByteArray bytes = line.toUtf8();
    qsizetype pos = 0;
    int limit = 75;
    // Every physical line stays at 75 octets or fewer before its CRLF: 75 on the first line, then
    // 74 after the leading blank.
    while (bytes.size() - pos > limit) {
        qsizetype cut = pos + limit;
        // Steps back past UTF-8 continuation bytes (10xxxxxx), so a sequence that straddles the
        // limit moves whole to the next line.
        while (cut > pos && (uchar(bytes[cut]) & 0xC0) == 0x80)
            --cut;
        out.append(bytes.mid(pos, cut - pos));
        out.append("\r\n ");
        pos = cut;
        limit = 74; // the blank that begins a continuation counts
    }
    out.append(bytes.mid(pos));
    out.append("\r\n");
}

QString dateText(OrgDateTime value, VCardVersion version)
{
    // 4.0 gets the basic form and 3.0 the dashed form; parseDate reads both.
    const QDate date = OrgToDate(value);
    return date.toString(
        version == VCardVersion::V40 ? QStringLiteral("yyyyMMdd") : QStringLiteral("yyyy-MM-dd"));
}

QString normalisedKey(const QString &text)
{
    // For example, "  Smith" and "smith" give the same key.
    return text.trimmed().toCaseFolded();
}

} // namespace

VCardReadResult ReadVCards(const QByteArray &bytes)
{
    VCardReadResult result;
    std::optional<Card> card;
    // While nested is above 0, the embedded card's properties and its END are all dropped.
    int nested = 0; // an embedded card (2.1 AGENT) is skipped whole
    auto finish = [&] {
        if (std::optional<TAdrItem> item = contactOf(*card))
            result.contacts.push_back(std::move(*item));
        else
            ++result.nameless;
        card.reset();
    };
    for (const QByteArray &line : logicalLines(bytes)) {
        std::optional<Property> p = parseLine(line);
        if (!p)
            continue;
        // Both name and value are upper-cased, so "begin:vcard" opens a card too.
        const QString value = p->value.trimmed().toUpper();
        if (p->name == u"BEGIN" && value == u"VCARD") {
            if (card)
                ++nested;
            else
                card.emplace();
            continue;
        }
        if (p->name == u"END" && value == u"VCARD") {
            if (nested > 0)
                --nested;
            else if (card)
                finish();
            continue;
        }
        // Properties outside any card are dropped.
        if (card && nested == 0)
            card->props.append(std::move(*p));
    }
    // A last card that is missing its END is still converted.
    if (card)
        finish();
    return result;
}

QByteArray WriteVCards(const std::vector<const TAdrItem *> &contacts, VCardVersion version)
{
    const bool v4 = version == VCardVersion::V40;
    QByteArray out;
    for (const TAdrItem *c : contacts) {
        auto line = [&out](const QString &text) { appendFolded(out, text); };
        line(QStringLiteral("BEGIN:VCARD"));
        line(v4 ? QStringLiteral("VERSION:4.0") : QStringLiteral("VERSION:3.0"));
        // The same string becomes FN and decides below whether BDAY needs a label.
        QString fullName = (c->FirstName.trimmed() + u' ' + c->Name.trimmed()).trimmed();
        if (fullName.isEmpty())
            fullName = c->Company.trimmed();
        line(QStringLiteral("FN:") + escapeText(fullName));
        // Family name and given name, followed by three empty components.
        line(QStringLiteral("N:%1;%2;;;").arg(escapeText(c->Name), escapeText(c->FirstName)));
        if (!c->NickName.isEmpty())
            line(QStringLiteral("NICKNAME:") + escapeText(c->NickName));
        if (!c->Company.isEmpty())
            line(QStringLiteral("ORG:") + escapeText(c->Company));
        if (!c->Street.isEmpty() || !c->Address.isEmpty() || !c->Country.isEmpty())
            line(QStringLiteral("ADR;TYPE=home:;;%1;%2;;;%3")
                     .arg(escapeText(c->Street), escapeText(c->Address), escapeText(c->Country)));
        // Neither phone is marked preferred, so reading them back keeps Phone before Phone2.
        for (const QString *phone : { &c->Phone, &c->Phone2 })
            if (!phone->isEmpty())
                line(QStringLiteral("TEL;TYPE=voice:") + escapeText(*phone));
        if (!c->EMail.isEmpty())
            line((v4 ? QStringLiteral("EMAIL:") : QStringLiteral("EMAIL;TYPE=internet:"))
                + escapeText(c->EMail));
        if (!c->Homepage.isEmpty())
            line(QStringLiteral("URL:") + escapeText(c->Homepage));
        if (!c->Memo.isEmpty())
            line(QStringLiteral("NOTE:") + escapeText(c->Memo));
        int group = 0;
        bool first = true;
        // Only named slots are written. The first becomes BDAY and the rest become numbered groups
        // from item1, which contactOf reads back in the same order.
        for (const TAdrBirthday &slot : c->Birthdays) {
            if (slot.Name.isEmpty())
                continue;
            if (first) {
                line(QStringLiteral("BDAY:") + dateText(slot.Date, version));
                // An unlabelled BDAY reads back with FN as its name, so the label is written only
                // when the slot name differs.
                if (slot.Name != fullName)
                    line(kBdayLabel + u':' + escapeText(slot.Name));
                first = false;
            } else {
                ++group;
                line(QStringLiteral("item%1.X-ABDATE:").arg(group) + dateText(slot.Date, version));
                line(QStringLiteral("item%1.X-ABLABEL:").arg(group) + escapeText(slot.Name));
            }
        }
        if (!c->Info.isEmpty())
            line(kInfo + u':' + escapeText(c->Info));
        if (c->BirthdayReminder)
            line(kRemind + QStringLiteral(":1"));
        // Written only when nonzero, since reading gives 0 when it is absent.
        if (c->BirthdayReminderDaysBefore != 0)
            line(kRemindDays + u':' + QString::number(c->BirthdayReminderDaysBefore));
        line(QStringLiteral("END:VCARD"));
    }
    return out;
}

bool IsSameContact(const TAdrItem &a, const TAdrItem &b)
{
    // Only these four fields decide; for example, the same names and e-mail with different phones
    // count as one contact.
    return normalisedKey(a.Name) == normalisedKey(b.Name)
        && normalisedKey(a.FirstName) == normalisedKey(b.FirstName)
        && normalisedKey(a.Company) == normalisedKey(b.Company)
        && normalisedKey(a.EMail) == normalisedKey(b.EMail);
}

VCardMergeResult MergeContacts(TAdrList &list, const std::vector<TAdrItem> &contacts)
{
    VCardMergeResult result;
    for (const TAdrItem &incoming : contacts) {
        bool known = false;
        // The list already holds the contacts added earlier in this call, so duplicates within the
        // incoming contacts are skipped too.
        for (const auto &existing : list.Items())
            known = known || IsSameContact(*existing, incoming);
        if (known) {
            ++result.skipped;
            continue;
        }
        TAdrItem *item = list.AddItem();
        *item = incoming;
        // The pointers refer to items the list owns.
        result.added.push_back(item);
    }
    return result;
}

} // namespace ov
