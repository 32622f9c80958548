/*
 * Tests the day-summary dialog and the per-module list printing against a fixed clock and small
 * organiser stores. The fixture seeds one overdue to-do, one meeting today and one contact whose
 * birthday falls today. Each test then builds a page through TodayCommands or ListPrintCommands
 * and checks the shown text, the HTML copy saved in the temp folder, or the printed PDF. Printing
 * and preview are swapped for runners that paint straight into a PDF file in a temporary folder. A
 * scripted prompter captures reported errors so they can be counted.
 */
#include "core/OrgDateTime.h"
#include "core/Settings.h"
#include "organiser/calendar/TPlanner.h"
#include "organiser/contacts/TAdrList.h"
#include "organiser/stores/OrganiserStores.h"
#include "organiser/todo/TTodoList.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompter.h"
#include "support/UiTestFixtures.h"
#include "ui/today/ListPrintCommands.h"
#include "ui/today/OrganiserPrinting.h"
#include "ui/today/TdlgToday.h"
#include "ui/today/TodayCommands.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace ov {
namespace {

// Every seeded item is placed relative to this day: the to-do is due two days before it, the
// meeting runs from 15:00 to 16:00 on it, and the birthday 1990-12-15 shares its month and day.
// kNow, at noon, is the clock's time and the value todayShown is expected to carry.
const QDate kToday(2026, 12, 15);
const QDateTime kNow(kToday, QTime(12, 0));

// A failed open is recorded as a test failure but does not stop the caller, which then gets an
// empty string.
QString readTemplate(const char *relative)
{
    QFile file(QStringLiteral(OV_SOURCE_DIR "/resources/templates/") + QString::fromLatin1(relative));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << relative;
    return QString::fromUtf8(file.readAll());
}

// Pages of a PDF file: its page objects.
int pdfPages(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = file.readAll();
    if (!bytes.startsWith("%PDF"))
        return -1;
    // Counts "/Type /Page" only when followed by one of these five delimiters, so the page-tree
    // entry "/Type /Pages" is not counted. A one-page file holding both gives 1. An unreadable
    // file or one not starting with %PDF gives -1, which fails every EXPECT_GE(..., 1).
    return int(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page/")
        + bytes.count("/Type /Page>") + bytes.count("/Type /Page "));
}

// Used both for the preview runner and for the printer chooser, so either path ends in the same
// kind of file.
void pdfPrinter(QPrinter &printer, const QString &path)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
}

class TodayWindowTest : public test::DefaultSettingsTest
{
protected:
    // Settings are pointed into the temporary folder so the layout ini and the HTML copies land
    // there and vanish with the test.
    void SetUp() override
    {
        DefaultSettingsTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        Settings().configFolder = m_dir.path();
        Settings().tempFolder = m_dir.filePath(QStringLiteral("temp"));
        Settings().previewMaximized = false;
        m_stores.create();
        for (StoreKind kind : { StoreKind::Todo, StoreKind::Contacts, StoreKind::Calendar }) {
            m_stores.load(kind); // no files: empty stores that count as read
        }
        // The angle brackets and ampersand check escaping: generated HTML must hold "File
        // &lt;taxes&gt; &amp; more".
        TTodoListItem *todo = m_stores.todos()->AddItem();
        todo->Subject = QStringLiteral("File <taxes> & more");
        todo->DueDate = OrgFromDate(kToday.addDays(-2));
        PlannerEntry *meeting = m_stores.planner()->AddItem();
        meeting->Item->Subject = QStringLiteral("Team meeting");
        meeting->StartTime = OrgEncode(kToday, QTime(15, 0));
        meeting->EndTime = OrgEncode(kToday, QTime(16, 0));
        TAdrItem *contact = m_stores.contacts()->AddItem();
        contact->Name = QStringLiteral("Berg");
        contact->FirstName = QStringLiteral("Ada");
        contact->Birthdays[0].Name = QStringLiteral("Ada");
        contact->Birthdays[0].Date = OrgFromDate(QDate(1990, 12, 15));
    }

    // TdlgToday keeps its size in this ini file; deleting it restores the designed size.
    QString layoutFile() const { return m_dir.filePath(QStringLiteral("velinpad2.ini")); }

    // TodayCommands calls these lazily. busy reads m_busy on each call, so a test can set it
    // before showToday.
    TodayCommands::Context context()
    {
        TodayCommands::Context c;
        c.pageTemplate = [] { return readTemplate("today.htm"); };
        c.programDataFolder = [] { return QStringLiteral(OV_SOURCE_DIR "/resources"); };
        c.startupComplete = [] { return true; };
        c.busy = [this] { return m_busy; };
        return c;
    }

    // Every test runs at kNow.
    test::FakeClock m_clock { kNow };
    QTemporaryDir m_dir;
    OrganiserStores m_stores;
    test::ScriptedPrompter m_prompter;
    // When true, showToday refuses to open the window.
    bool m_busy = false;
};

TEST_F(TodayWindowTest, windowShowsTheDaysPageAsText)
{
    TodayCommands commands(m_stores, context());
    TdlgToday dialog(commands.buildPage(), layoutFile());
    EXPECT_EQ(dialog.objectName(), QStringLiteral("TdlgToday"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Ostravelina Today"));
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
    auto *browser = dialog.findChild<QTextBrowser *>(QStringLiteral("wbPreview"));
    ASSERT_NE(browser, nullptr);
    // Links must not be followed inside the summary.
    EXPECT_FALSE(browser->openLinks());
    const QString text = browser->toPlainText();
    for (const char *shown :
        { "Appointments", "15:00 - Team meeting", "To-dos", "File <taxes> & more", "Birthdays", "Ada" })
        EXPECT_TRUE(text.contains(QString::fromLatin1(shown))) << shown << "\n" << text.toStdString();
    // The heading shows the date in the current locale's long format.
    EXPECT_TRUE(text.contains(QLocale().toString(kToday, QLocale::LongFormat)));
    EXPECT_NE(dialog.findChild<QAction *>(QStringLiteral("mnuPrint")), nullptr);
    EXPECT_NE(dialog.findChild<QAction *>(QStringLiteral("mnuPrintPreview")), nullptr);
}

// With the to-do and contact blocks empty, their headings must disappear, and no unfilled
// {placeholder} may remain in the text.
TEST_F(TodayWindowTest, emptyBlocksLeaveNoHeading)
{
    m_stores.todos()->Clear();
    m_stores.contacts()->Clear();
    TodayCommands commands(m_stores, context());
    TdlgToday dialog(commands.buildPage(), layoutFile());
    const QString text = dialog.browser()->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("Team meeting")));
    EXPECT_FALSE(text.contains(QStringLiteral("To-dos")));
    EXPECT_FALSE(text.contains(QStringLiteral("Birthdays")));
    EXPECT_FALSE(text.contains(u'{')) << text.toStdString();
}

// The first dialog is enlarged by 123×45 and closed inside its own scope. A second dialog must
// reopen at designed + (123, 45).
TEST_F(TodayWindowTest, sizeIsKeptBetweenOpenings)
{
    QSize designed;
    {
        TdlgToday dialog(QString(), layoutFile());
        designed = dialog.size();
        dialog.resize(designed + QSize(123, 45));
        dialog.done(QDialog::Rejected);
    }
    TdlgToday again(QString(), layoutFile());
    EXPECT_EQ(again.size(), designed + QSize(123, 45));

    // Without the layout file a new dialog falls back to its designed size.
    QFile::remove(layoutFile());
    TdlgToday fresh(QString(), layoutFile());
    EXPECT_EQ(fresh.size(), designed);
}

TEST_F(TodayWindowTest, printsThePageToPdf)
{
    TodayCommands commands(m_stores, context());
    TdlgToday dialog(commands.buildPage(), layoutFile());
    const QString pdf = m_dir.filePath(QStringLiteral("today.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    pdfPrinter(printer, pdf);
    dialog.printTo(printer);
    EXPECT_GE(pdfPages(pdf), 1);
}

// The dialog runner stands in for running the window modally. Inside it isOpen is true, and a
// second showToday returns false instead of opening another window.
TEST_F(TodayWindowTest, openingTellsWhenTheSummaryWasSeenAndKeepsAPageCopy)
{
    TodayCommands commands(m_stores, context());
    QSignalSpy shown(&commands, &TodayCommands::todayShown);
    QSignalSpy opened(&commands, &TodayCommands::todayOpened);
    QSignalSpy closed(&commands, &TodayCommands::todayClosed);
    bool wasOpen = false;
    commands.setDialogRunner([&](TdlgToday &dialog) {
        wasOpen = commands.isOpen();
        EXPECT_TRUE(dialog.browser()->toPlainText().contains(QStringLiteral("Team meeting")));
        // A second request while it is open only brings it to the front.
        EXPECT_FALSE(commands.showToday());
        return int(QDialog::Rejected);
    });
    EXPECT_TRUE(commands.showToday());
    EXPECT_TRUE(wasOpen);
    EXPECT_FALSE(commands.isOpen());
    ASSERT_EQ(shown.count(), 1);
    // The shown signal carries the clock's time, not the page's build time.
    EXPECT_EQ(shown.at(0).at(0).toDateTime(), kNow);
    EXPECT_EQ(opened.count(), 1);
    EXPECT_EQ(closed.count(), 1);

    // The page copy is written as today.html in the temp folder, without a UTF-8 byte-order mark
    // and with the escaped subject.
    QFile copy(QDir(Settings().tempFolder).filePath(QStringLiteral("today.html")));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    const QByteArray bytes = copy.readAll();
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(bytes.contains("File &lt;taxes&gt; &amp; more"));
}

// While busy, showToday returns false before the runner is ever called, and no signal is sent.
TEST_F(TodayWindowTest, notOpenedWhileAnotherOrganiserWindowIsOpen)
{
    m_busy = true;
    TodayCommands commands(m_stores, context());
    QSignalSpy shown(&commands, &TodayCommands::todayShown);
    int runs = 0;
    commands.setDialogRunner([&](TdlgToday &) { return ++runs; });
    EXPECT_FALSE(commands.showToday());
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(shown.count(), 0);
}

class ListPrintTest : public TodayWindowTest
{
protected:
    // The lambdas capture this and read members at call time, so changes to m_programData or
    // m_tableShown before a command runs take effect.
    ListPrintCommands::Sources sources(Module module)
    {
        ListPrintCommands::Sources s;
        s.module = [module] { return module; };
        s.programDataFolder = [this] { return m_programData; };
        s.todoRows = [this] {
            QList<TTodoListItem *> rows;
            for (const auto &item : m_stores.todos()->Items())
                rows << item.get();
            return rows;
        };
        s.contactRows = [this] {
            QList<TAdrItem *> rows;
            for (const auto &c : m_stores.contacts()->Items())
                rows << c.get();
            return rows;
        };
        s.calendarRows = [this] {
            QList<const PlannerEntry *> rows;
            // Planner rows are taken by index from the planner's source, in source order.
            for (int i = 0; i < m_stores.planner()->Source()->count(); ++i)
                rows << m_stores.planner()->Source()->at(i);
            return rows;
        };
        s.calendarTableShown = [this] { return m_tableShown; };
        s.calendarView = [this] { return &m_view; };
        s.calendarCaption = [] { return QStringLiteral("December 2026"); };
        return s;
    }

    // Runs the command with the preview printing straight into a PDF file.
    QString printToPdf(ListPrintCommands &commands, bool preview, QString *title = nullptr)
    {
        // Each call writes a fresh numbered file (list1.pdf, list2.pdf, ...), so a file from an
        // earlier call cannot satisfy a later check.
        const QString pdf = m_dir.filePath(QStringLiteral("list%1.pdf").arg(++m_files));
        // The preview runner records the window title if asked and paints into a high-resolution
        // PDF printer.
        const auto toPdf = [&](const QString &t, const std::function<void(QPrinter &)> &paint) {
            if (title)
                *title = t;
            QPrinter printer(QPrinter::HighResolution);
            pdfPrinter(printer, pdf);
            paint(printer);
        };
        commands.setPreviewRunner(toPdf);
        // The chooser always accepts, as if the user confirmed the print dialog.
        commands.setPrinterChooser([&](QPrinter &printer) {
            pdfPrinter(printer, pdf);
            return true;
        });
        // The result of print is ignored; callers check the PDF file instead.
        commands.print(preview);
        return pdf;
    }

    QString m_programData = QStringLiteral(OV_SOURCE_DIR "/resources");
    bool m_tableShown = false;
    QWidget m_view;
    int m_files = 0;
};

// For each module the page must contain the seeded row and no leftover "_line_" marker. The
// printed PDF must have a page, and the temp copy must equal the built page. Calendar uses
// tableShown true so it prints its list rather than a picture.
TEST_F(ListPrintTest, eachOrganiserModulePrintsItsListIntoItsTemplate)
{
    struct Case
    {
        Module module;
        bool tableShown;
        PrintList list;
        const char *outputFile;
        const char *row; // a filled cell of its one row
    };
    const Case cases[] = {
        { Module::Todo, false, PrintList::Todo, "todo.html", "File &lt;taxes&gt; &amp; more" },
        { Module::Contacts, false, PrintList::Contacts, "addresses.html", "Berg Ada" },
        { Module::Calendar, true, PrintList::Planner, "planner.html", "Team meeting" },
    };
    for (const Case &c : cases) {
        m_tableShown = c.tableShown;
        ListPrintCommands commands(sources(c.module), nullptr);
        const std::optional<QString> page = commands.buildPage(c.list);
        ASSERT_TRUE(page.has_value());
        EXPECT_TRUE(page->contains(QString::fromLatin1(c.row))) << c.outputFile;
        EXPECT_FALSE(page->contains(QStringLiteral("_line_"))) << c.outputFile;

        const QString pdf = printToPdf(commands, false);
        EXPECT_GE(pdfPages(pdf), 1) << c.outputFile;
        QFile copy(QDir(Settings().tempFolder).filePath(QString::fromLatin1(c.outputFile)));
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly)) << c.outputFile;
        EXPECT_EQ(QString::fromUtf8(copy.readAll()), *page);
    }
    // None of the three modules may report a problem.
    EXPECT_TRUE(m_prompter.texts().isEmpty());
}

// With an empty program data folder, printing contacts finds no template: exactly one prompt
// naming contacts, and no PDF.
TEST_F(ListPrintTest, missingOrMarkerlessTemplateIsReportedAndNothingPrints)
{
    QTemporaryDir data;
    m_programData = data.path();
    // Creates only the folder; the template file is written further down.
    QDir(data.path()).mkpath(QStringLiteral("templates/todo/print"));
    ListPrintCommands commands(sources(Module::Contacts), nullptr);
    const QString pdf = printToPdf(commands, true);
    EXPECT_FALSE(QFile::exists(pdf));
    ASSERT_EQ(m_prompter.texts().size(), 1);
    EXPECT_TRUE(m_prompter.texts().first().contains(QStringLiteral("contacts")));

    // A to-do template without a row marker makes buildPage return nothing and adds a second
    // prompt.
    QFile markerless(data.filePath(QStringLiteral("templates/todo/print/index.htm")));
    ASSERT_TRUE(markerless.open(QIODevice::WriteOnly));
    markerless.write("<html>{txt_title}</html>");
    markerless.close();
    EXPECT_FALSE(commands.buildPage(PrintList::Todo).has_value());
    EXPECT_EQ(m_prompter.texts().size(), 2);
}

// With the table hidden, the calendar prints a picture of m_view. Both direct print and preview
// give exactly one page, and preview is titled "Planners".
TEST_F(ListPrintTest, calendarViewPrintsAsAPictureOfTheView)
{
    m_view.resize(400, 300);
    auto *layout = new QVBoxLayout(&m_view);
    layout->addWidget(new QLabel(QStringLiteral("Week 51"), &m_view));
    ListPrintCommands commands(sources(Module::Calendar), nullptr);
    for (bool preview : { false, true }) {
        QString title;
        const QString pdf = printToPdf(commands, preview, &title);
        EXPECT_EQ(pdfPages(pdf), 1) << preview;
        if (preview) {
            EXPECT_EQ(title, QStringLiteral("Planners"));
        }
    }
}

// For the notes module print returns false in both modes, and the preview runner is never reached.
TEST_F(ListPrintTest, notesModuleLeavesPrintingAlone)
{
    ListPrintCommands commands(sources(Module::Notes), nullptr);
    int previews = 0;
    commands.setPreviewRunner([&](const QString &, const std::function<void(QPrinter &)> &) { ++previews; });
    EXPECT_FALSE(commands.print(true));
    EXPECT_FALSE(commands.print(false));
    EXPECT_EQ(previews, 0);
}

} // namespace
} // namespace ov
