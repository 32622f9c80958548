/*
 * Checks the code that turns organiser lists into a printable HTML page. A template is split into
 * a head, a repeated row part and a tail at two markers, and cell text is escaped. The to-do,
 * planner and contact row builders each return a PrintFields list of placeholder and value pairs.
 * BuildListPage fills the head once, then fills the row part once for each row, then appends the
 * tail. The last test reads the templates in the source tree and checks that they still hold the
 * placeholders the row builders fill.
 */
#include "organiser/listprint/ListPrintPage.h"

#include "core/OrgDateTime.h"
#include "organiser/calendar/PlannerSource.h"
#include "organiser/calendar/TPlanner.h"
#include "organiser/contacts/TAdrList.h"
#include "organiser/todo/TTodoList.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace ov;

namespace {

// A fixed US English locale makes the due-date cell read month/day/two-digit year whatever the
// machine's locale is; for example, 24 December 2026 becomes 12/24/26.
const QLocale kLocale(QLocale::English, QLocale::UnitedStates);

// Looks up the value paired with a placeholder in a row or head field list; if a name appears
// twice, the first match wins.
QString field(const PrintFields &fields, const char *placeholder)
{
    for (const auto &[name, value] : fields) {
        if (name == QLatin1String(placeholder))
            return value;
    }
    // A missing placeholder is recorded as a non-fatal failure and an empty string is returned, so
    // the other expectations of the test still run.
    ADD_FAILURE() << "no field " << placeholder;
    return {};
}

TEST(ListPrintTemplate, splitsAtTheRowMarkersWithoutRegardToCase)
{
    struct Case
    {
        const char *name;
        const char *text;
        bool splits;
        const char *head, *row, *tail;
    };
    // Matching ignores case, so {R} and {/R} split like {r} and {/r}. A template that lacks either
    // marker, or has the end marker before the begin marker, gives no value.
    const Case cases[] = {
        { "plain", "H{r}R{/r}T", true, "H", "R", "T" },
        { "case blind", "H{R}R{/R}T", true, "H", "R", "T" },
        { "empty pieces", "{r}{/r}", true, "", "", "" },
        { "no begin", "H R{/r}T", false, "", "", "" },
        { "no end", "H{r}R T", false, "", "", "" },
        { "end before begin", "{/r}H{r}R", false, "", "", "" },
    };
    for (const Case &c : cases) {
        const auto parts
            = SplitListTemplate(QString::fromLatin1(c.text), QStringLiteral("{r}"), QStringLiteral("{/r}"));
        // ASSERT ends the whole test at the first case that splits when it should not, or the
        // reverse. The pieces are compared only when a split took place.
        ASSERT_EQ(parts.has_value(), c.splits) << c.name;
        if (parts) {
            EXPECT_EQ(parts->head, QString::fromLatin1(c.head)) << c.name;
            EXPECT_EQ(parts->row, QString::fromLatin1(c.row)) << c.name;
            EXPECT_EQ(parts->tail, QString::fromLatin1(c.tail)) << c.name;
        }
    }
}

TEST(ListPrintTemplate, cellTextEscapesMarkupAndKeepsLineBreaks)
{
    // Empty or blank text becomes a non-breaking space so the cell is not empty. The characters <,
    // > and & become entities. CRLF and LF each become one <br>, so one\r\ntwo\nthree gives
    // one<br>two<br>three.
    const std::pair<QString, QString> cases[] = {
        { QString(), QStringLiteral("&nbsp;") },
        { QStringLiteral("  "), QStringLiteral("&nbsp;") },
        { QStringLiteral("a < b > c"), QStringLiteral("a &lt; b &gt; c") },
        { QStringLiteral("<script>x</script>"), QStringLiteral("&lt;script&gt;x&lt;/script&gt;") },
        { QStringLiteral("Tom & Jerry"), QStringLiteral("Tom &amp; Jerry") },
        { QStringLiteral("one\r\ntwo\nthree"), QStringLiteral("one<br>two<br>three") },
    };
    for (const auto &[value, html] : cases)
        EXPECT_EQ(HtmlCellText(value), html) << value.toStdString();
}

TEST(ListPrintRows, todoRowByPriorityMemoDueDateAndCompletion)
{
    struct Case
    {
        int priority;
        const char *memo;
        QDate due;
        int completion;
        const char *priorityCell, *infoCell, *dueCell, *completionCell;
    };
    // Urgent and High print in bold, Low prints plain and Normal prints as an empty cell. A memo
    // follows a leading <br> with its line breaks converted. A null due date gives &nbsp;.
    // Completion prints as a percentage, including 0%.
    const Case cases[] = {
        { PriorityUrgent, "", QDate(2026, 12, 24), 0, "<b>Urgent</b>", "&nbsp;", "12/24/26", "0%" },
        { PriorityHigh, "call\r\nfirst", QDate(), 50, "<b>High</b>", "<br>call<br>first", "&nbsp;", "50%" },
        { PriorityNormal, "x", QDate(), 100, "&nbsp;", "<br>x", "&nbsp;", "100%" },
        { PriorityLow, "", QDate(), 5, "Low", "&nbsp;", "&nbsp;", "5%" },
    };
    for (const Case &c : cases) {
        TTodoListItem item;
        item.Priority = c.priority;
        // Each case uses a subject that holds markup, to show that the subject cell is escaped.
        item.Subject = QStringLiteral("a < b");
        item.Memo = QString::fromLatin1(c.memo);
        item.DueDate = OrgFromDate(c.due);
        item.Completion = c.completion;
        const PrintFields row = TodoPrintRow(item, kLocale);
        EXPECT_EQ(field(row, "{priority}"), QString::fromLatin1(c.priorityCell));
        EXPECT_EQ(field(row, "{subject}"), QStringLiteral("a &lt; b"));
        EXPECT_EQ(field(row, "{info}"), QString::fromLatin1(c.infoCell));
        // No group is set on the item, so the group cell is the empty-cell text in every case.
        EXPECT_EQ(field(row, "{group}"), QStringLiteral("&nbsp;"));
        EXPECT_EQ(field(row, "{duedate}"), QString::fromLatin1(c.dueCell));
        EXPECT_EQ(field(row, "{completion}"), QString::fromLatin1(c.completionCell));
    }
}

TEST(ListPrintRows, plannerRowTimedShowsTimesAllDayOnlyDates)
{
    // The timed entry keeps its subject and memo in an owned TPlannerItem. The printed subject
    // joins the two with <br> and escapes the memo.
    PlannerEntry timed;
    timed.Item = std::make_unique<TPlannerItem>();
    timed.Item->Subject = QStringLiteral("Meeting");
    timed.Item->Memo = QStringLiteral("room <4>");
    timed.StartTime = OrgEncode(QDate(2026, 12, 15), QTime(9, 30));
    timed.EndTime = OrgEncode(QDate(2026, 12, 15), QTime(10, 0));
    // The German short date format is day.month.two-digit year. A timed cell joins the date and
    // the time with two non-breaking spaces, as in 15.12.26&nbsp;&nbsp;09:30.
    const QLocale german(QLocale::German, QLocale::Germany);
    PrintFields row = PlannerPrintRow(timed, german);
    EXPECT_EQ(field(row, "{subject}"), QStringLiteral("Meeting<br>room &lt;4&gt;"));
    EXPECT_EQ(field(row, "{starttime}"), QStringLiteral("15.12.26&nbsp;&nbsp;09:30"));
    EXPECT_EQ(field(row, "{endtime}"), QStringLiteral("15.12.26&nbsp;&nbsp;10:00"));

    // The all-day entry has no Item, so its subject comes from Text. Its cells show dates only,
    // and the end prints as 17.12.26 for AllDayEnd of 17 December.
    PlannerEntry allDay;
    allDay.AllDay = true;
    allDay.Text = QStringLiteral("Fair");
    allDay.StartTime = AllDayStart(QDate(2026, 12, 15));
    allDay.EndTime = AllDayEnd(QDate(2026, 12, 17));
    row = PlannerPrintRow(allDay, german);
    EXPECT_EQ(field(row, "{subject}"), QStringLiteral("Fair"));
    EXPECT_EQ(field(row, "{starttime}"), QStringLiteral("15.12.26"));
    EXPECT_EQ(field(row, "{endtime}"), QStringLiteral("17.12.26"));
}

TEST(ListPrintRows, contactRowHoldsNameAddressAndPhones)
{
    TAdrItem contact;
    contact.Name = QStringLiteral("Smith");
    contact.FirstName = QStringLiteral("Jo");
    contact.Company = QStringLiteral("A&B");
    contact.Street = QStringLiteral("1 High St");
    contact.Address = QStringLiteral("Leeds");
    contact.Phone = QStringLiteral("0113");
    // Contact rows take no locale. The name cell joins surname and first name with a space, the &
    // in the company is escaped, and the unset second phone becomes &nbsp;.
    const PrintFields row = ContactPrintRow(contact);
    EXPECT_EQ(field(row, "{name}"), QStringLiteral("Smith Jo"));
    EXPECT_EQ(field(row, "{company}"), QStringLiteral("A&amp;B"));
    EXPECT_EQ(field(row, "{street}"), QStringLiteral("1 High St"));
    EXPECT_EQ(field(row, "{address}"), QStringLiteral("Leeds"));
    EXPECT_EQ(field(row, "{phone1}"), QStringLiteral("0113"));
    EXPECT_EQ(field(row, "{phone2}"), QStringLiteral("&nbsp;"));
}

TEST(ListPrintPage, headFilledOnceRowsRepeatedTailKept)
{
    // The head holds both {TXT_TITLE} and {txt_title}. Both are replaced by the single head field,
    // so head substitution ignores case as well.
    const ListTemplate page { QStringLiteral("<h1>{TXT_TITLE}{txt_title}</h1>"),
        QStringLiteral("<p>{name}/{phone1}</p>"), QStringLiteral("</body>") };
    const PrintFields head { { QStringLiteral("{txt_title}"), QStringLiteral("Contacts") } };
    // The first row's phone value is itself placeholder text. The expected output keeps it as it
    // is, so each row is filled in one pass and the inserted values are not scanned again.
    const QList<PrintFields> rows {
        { { QStringLiteral("{name}"), QStringLiteral("A") },
            { QStringLiteral("{phone1}"), QStringLiteral("{name}") } },
        { { QStringLiteral("{name}"), QStringLiteral("B") },
            { QStringLiteral("{phone1}"), QStringLiteral("2") } },
    };
    EXPECT_EQ(BuildListPage(page, head, rows),
        QStringLiteral("<h1>ContactsContacts</h1><p>A/{name}</p><p>B/2</p></body>"));
    // With no rows, the page is the filled head followed directly by the tail.
    EXPECT_EQ(BuildListPage(page, head, {}), QStringLiteral("<h1>ContactsContacts</h1></body>"));
}

TEST(ListPrintPage, headTextsByNumber)
{
    // The text lookup returns the number it is given. The expected lists therefore show which text
    // numbers each list's head asks for, and in what order.
    const auto numbers = [](int n) { return QString::number(n); };
    const struct
    {
        PrintList list;
        QStringList expected;
    } cases[] = {
        { PrintList::Todo, { "2409", "2444", "2424", "2443", "2446", "2445" } },
        { PrintList::Planner, { "2488", "2424", "2425", "2426" } },
        { PrintList::Contacts, { "2407", "2388", "2479", "2498" } },
    };
    for (const auto &c : cases) {
        QStringList got;
        // Only the values are gathered; the placeholder names are not checked here.
        for (const auto &[name, value] : PrintHeadFields(c.list, numbers))
            got << value;
        EXPECT_EQ(got, c.expected);
    }
}

// The templates the program ships: each splits at its markers and every
// placeholder of its rows is in the row pattern.
TEST(ListPrintPage, shippedTemplatesHoldTheirMarkersAndPlaceholders)
{
    const struct
    {
        PrintList list;
        QStringList rowPlaceholders;
    } cases[] = {
        { PrintList::Todo, { "{priority}", "{subject}", "{info}", "{group}", "{duedate}", "{completion}" } },
        { PrintList::Planner, { "{subject}", "{starttime}", "{endtime}" } },
        { PrintList::Contacts, { "{name}", "{company}", "{street}", "{address}", "{phone1}", "{phone2}" } },
    };
    for (const auto &c : cases) {
        const PrintListForm &form = PrintListFormOf(c.list);
        // The template is read from the source tree rather than an installed copy. OV_SOURCE_DIR
        // joins the "/resources/" literal by literal concatenation.
        QFile file(QStringLiteral(OV_SOURCE_DIR "/resources/") + QString::fromLatin1(form.templatePath));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << form.templatePath;
        // Each template is decoded as UTF-8 and split with its own list's begin and end markers,
        // taken from PrintListForm.
        const auto parts = SplitListTemplate(QString::fromUtf8(file.readAll()),
            QString::fromLatin1(form.rowBegin), QString::fromLatin1(form.rowEnd));
        ASSERT_TRUE(parts.has_value()) << form.templatePath;
        for (const QString &placeholder : c.rowPlaceholders)
            EXPECT_TRUE(parts->row.contains(placeholder))
                << form.templatePath << " " << placeholder.toStdString();
        // Each head must also carry the title placeholder, as well as the row checks above.
        EXPECT_TRUE(parts->head.contains(QStringLiteral("{txt_title}"))) << form.templatePath;
    }
}

} // namespace
