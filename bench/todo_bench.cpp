// The to-do page's refills on a list of 10,000 items, each against a bare
// model reset of the same rows in the same kind of table view:
//
//   fill     FillTodoList of all open items (purge, filter, sort, counts)
//   search   one keystroke in the search field (refill through the search)
//   filter   a change of the group filter (refill through the group)
//
// Times are CPU times of this process (user + system), the median of
// several runs, with the wall-clock median beside them; each step includes
// the event processing after it, where the views lay out and paint. One frame at 60 Hz
// is 16.7 ms; the table says whether each step stays under it. The exit
// code is 0 either way.

#include "core/Settings.h"
#include "organiser/stores/OrganiserStores.h"
#include "organiser/todo/TTodoList.h"
#include "ui/commands/MainMenus.h"
#include "ui/module/ModuleHost.h"
#include "ui/todo/TodoModule.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMainWindow>
#include <QTableView>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <random>
#include <vector>

using namespace ov;

namespace {

constexpr int kItems = 10000;
constexpr int kRuns = 15;
constexpr double kFrameMs = 1000.0 / 60.0;

double cpuMs()
{
    timespec ts {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

struct Figure
{
    double cpu = 0;
    double wall = 0;
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// `prepare` runs untimed before each timed `step`.
Figure measure(const std::function<void()> &prepare, const std::function<void()> &step)
{
    std::vector<double> cpu, wall;
    for (int i = 0; i < kRuns; ++i) {
        prepare();
        QElapsedTimer t;
        t.start();
        const double c0 = cpuMs();
        step();
        // The views lay out and paint what changed: the rest of the frame.
        QCoreApplication::processEvents();
        cpu.push_back(cpuMs() - c0);
        wall.push_back(t.nsecsElapsed() / 1e6);
    }
    return { median(cpu), median(wall) };
}

class BenchHost : public ModuleHost
{
public:
    explicit BenchHost(QMainWindow &window)
        : m_window(window)
        , m_menus(&window)
    { }
    Module currentModule() const override { return Module::Todo; }
    void switchModule(Module) override { }
    void focusEditor() override { }
    QWidget *dialogParent() override { return &m_window; }
    MainMenus &mainMenus() override { return m_menus; }

private:
    QMainWindow &m_window;
    MainMenus m_menus;
};

// The least a grid refill can cost: the same row pointers, reset in one go.
class BareModel : public QAbstractTableModel
{
public:
    void reset(std::vector<TTodoListItem *> rows)
    {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }
    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 8; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::DisplayRole && index.column() == 3)
            return m_rows[size_t(index.row())]->Subject;
        return {};
    }

private:
    std::vector<TTodoListItem *> m_rows;
};

void fillList(TTodoList &list)
{
    std::mt19937 random(17);
    auto number = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    static const char *const kWords[]
        = { "meeting", "Anna", "project", "review", "dentist", "call", "Ostrava", "Müller", "budget", "lunch",
              "Zürich", "report", "team", "draft", "visit", "garden", "école", "plan", "invoice", "Jiří" };
    auto words = [&](int n) {
        QString out;
        for (int i = 0; i < n; ++i) {
            if (i)
                out += u' ';
            out += QString::fromUtf8(kWords[number(0, int(std::size(kWords)) - 1)]);
        }
        return out;
    };
    for (int i = 0; i < kItems; ++i) {
        TTodoListItem *item = list.AddItem();
        item->Subject = words(number(2, 7));
        item->Group = number(1, 100) <= 80 ? QStringLiteral("Group %1").arg(number(1, 30)) : QString();
        item->SetPriority(number(0, 3));
        item->Completion = number(0, 4) * 25;
        item->Done = item->Completion == 100 && number(1, 2) == 1;
        item->DueDate = number(1, 3) == 1 ? OrgToday() + number(-30, 60) : 0;
        item->Memo = number(1, 4) == 1 ? words(number(5, 40)) : QString();
        list.UpdateGroups(item->Group);
    }
}

void row(const char *name, const Figure &ours, const Figure &bare)
{
    std::printf("%-8s %9.2f %9.2f %9.2f %9.2f %7.1fx  %s\n", name, ours.cpu, ours.wall, bare.cpu, bare.wall,
        bare.cpu > 0 ? ours.cpu / bare.cpu : 0.0, ours.cpu < kFrameMs ? "under one frame" : "OVER one frame");
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Settings().configFolder.clear(); // the bench writes nothing

    OrganiserStores stores;
    stores.create();
    fillList(*stores.todos());

    QMainWindow window;
    BenchHost host(window);
    TodoModule module(host, stores);
    auto *central = new QWidget;
    auto *left = new QWidget(central);
    auto *right = new QWidget(central);
    window.setCentralWidget(central);
    module.buildPages(left, right);
    module.wireCommands();
    window.resize(1200, 800);
    window.show();
    module.FillTodoList();
    app.processEvents();

    // The bare model in its own view, showing the same rows.
    QTableView bareView;
    BareModel bare;
    bareView.setModel(&bare);
    bareView.resize(900, 700);
    bareView.show();
    std::vector<TTodoListItem *> all;
    for (const auto &p : stores.todos()->Items())
        if (!p->Done && !p->InTrash)
            all.push_back(p.get());
    const std::size_t open = all.size();
    const Figure bareFill = measure([] {}, [&] { bare.reset(all); });

    const Figure fill = measure([] {}, [&] { module.FillTodoList(); });

    // One more character typed: "re" narrows "r".
    auto *find = window.findChild<QLineEdit *>(QStringLiteral("dfTodoFind"));
    std::size_t searchRows = 0;
    for (TTodoListItem *item : all)
        if ((item->Subject + item->Group + item->Memo).toLower().contains(u"re"))
            ++searchRows;
    std::vector<TTodoListItem *> searched(all.begin(), all.begin() + std::ptrdiff_t(searchRows));
    const Figure bareSearch = measure([] {}, [&] { bare.reset(searched); });
    const Figure search
        = measure([&] { find->setText(QStringLiteral("r")); }, [&] { find->setText(QStringLiteral("re")); });
    find->clear();

    auto *groups = window.findChild<QComboBox *>(QStringLiteral("cmbTodoGroups"));
    const int groupIndex = groups->findText(QStringLiteral("Group 7"));
    std::vector<TTodoListItem *> grouped;
    for (TTodoListItem *item : all)
        if (item->Group == QLatin1String("Group 7"))
            grouped.push_back(item);
    const Figure bareFilter = measure([] {}, [&] { bare.reset(grouped); });
    const Figure filter
        = measure([&] { groups->setCurrentIndex(0); }, [&] { groups->setCurrentIndex(groupIndex); });

    std::printf("To-do page, %d items (%zu open), median of %d runs, ms\n", kItems, open, kRuns);
    std::printf("%-8s %9s %9s %9s %9s %8s\n", "step", "cpu", "wall", "bare cpu", "bare wall", "ratio");
    row("fill", fill, bareFill);
    row("search", search, bareSearch);
    row("filter", filter, bareFilter);
    return 0;
}
