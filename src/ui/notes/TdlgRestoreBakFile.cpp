/*
 * Builds a tabbed dialog with one page per backup generation, in the order given, each showing
 * that generation and carrying its own restore button. Text and encrypted notes get a read-only
 * preview, and other kinds show the file path. A restore button calls restore with its page index,
 * which hands the matching generation to the caller's restorer and closes the dialog only on
 * success. Encrypted previews are queued while pages are built, then started from showEvent, each
 * on its own thread, with results delivered back on the interface thread.
 */
#include "ui/notes/TdlgRestoreBakFile.h"

#include "documents/notefile/NoteKind.h"
#include "notes/NoteSession.h"
#include "ui/widgets/LanguageUi.h"
#include "ui/notes/TMyNote.h"
#include "utilities/translation/Translation.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QThread>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

namespace ov {

namespace {

QString suffixOf(int number)
{
    // Generation 1 (or lower) gets no suffix and 2 gets "2", so the object names run pbRestoreBak,
    // pbRestoreBak2, pbRestoreBak3.
    return number <= 1 ? QString() : QString::number(number);
}

} // namespace

TdlgRestoreBakFile::TdlgRestoreBakFile(
    const TMyNote &note, const QList<BackupGeneration> &generations, Restorer restorer, QWidget *parent)
    : QDialog(parent)
    , m_generations(generations)
    , m_restorer(std::move(restorer))
{
    setObjectName(QStringLiteral("TdlgRestoreBakFile"));
    ApplyInterfaceFont(this);
    setWindowTitle(GetText(2103));

    // The tab widget must exist before the loop, because buildPage reads its count to number each
    // button's page.
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pcBak"));
    // Tabs are added in list order, so a tab's index is also the index of its generation in
    // m_generations.
    for (const BackupGeneration &generation : std::as_const(m_generations))
        m_pages->addTab(buildPage(note, generation), BackupGenerationCaption(generation));

    auto *close = new QPushButton(GetText(1010), this);
    close->setObjectName(QStringLiteral("pbClose"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    layout->addLayout(buttons);
    resize(640, 480);
}

QWidget *TdlgRestoreBakFile::buildPage(const TMyNote &note, const BackupGeneration &generation)
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsBak") + suffixOf(generation.number));
    auto *layout = new QVBoxLayout(page);

    // Text notes show the generation in a read-only editor; the other kinds
    // name the file.
    if (note.kind() == nkText || note.iconType() == etText || note.iconType() == etEncrypted) {
        auto *view = new QTextEdit(page);
        view->setObjectName(QStringLiteral("rvBak") + suffixOf(generation.number));
        view->setReadOnly(true);
        view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        // A reader comes back only for encrypted copies. Those are decrypted later off the
        // interface thread; plain copies are loaded right here.
        if (auto read = note.encryptedCopyReader(generation.path)) {
            // Filled once the dialog shows: deriving the key may take seconds.
            view->viewport()->setCursor(Qt::BusyCursor);
            m_pending.append({ view, generation.path, std::move(read) });
        } else if (!note.loadCopyInto(generation.path, *view->document())) {
            view->setPlainText(QDir::toNativeSeparators(generation.path));
        }
        layout->addWidget(view, 1);
    } else {
        auto *label = new QLabel(QDir::toNativeSeparators(generation.path), page);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(label, 1);
    }

    // The generation number, clamped to 1..3, selects texts 2500 to 2502: generation 1 gives 2500,
    // and generation 5 also gives 2502.
    auto *button = new QPushButton(GetText(2499 + std::clamp(generation.number, 1, 3)), page);
    button->setObjectName(QStringLiteral("pbRestoreBak") + suffixOf(generation.number));
    button->setAutoDefault(false);
    // buildPage runs before addTab, so the current count is the index this page is about to get.
    // For example, with two tabs already added, the third page's button restores index 2.
    const int index = m_pages->count();
    connect(button, &QPushButton::clicked, this, [this, index] { restore(index); });
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(button);
    layout->addLayout(row);
    return page;
}

void TdlgRestoreBakFile::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // This runs on every show, but only the first show finds pending previews, because
    // startPreviews empties the list.
    startPreviews();
}

void TdlgRestoreBakFile::startPreviews()
{
    for (PendingPreview &pending : m_pending) {
        // The work holds copies only; its result comes back through the
        // application object, so a dialog closed meanwhile is never touched.
        QThread *thread = QThread::create([pending = std::move(pending)]() mutable {
            // The result is held in a shared pointer so the queued functor can carry it from the
            // worker to the interface thread without copying the decrypted text.
            auto result = std::make_shared<EncryptedNoteReadResult>(pending.read());
            // The reader, and whatever it captured, is released on the worker as soon as it has
            // produced its result.
            pending.read = {};
            // A queued call on the application object runs the functor in the interface thread's
            // event loop, where touching the view is allowed.
            QMetaObject::invokeMethod(
                qApp,
                [view = pending.view, path = pending.path, result] {
                    // The QPointer is null once the editor is gone. The decrypted text is then
                    // overwritten with zeros instead of being shown.
                    if (!view) {
                        result->plain.fill(0);
                        return;
                    }
                    view->viewport()->unsetCursor();
                    if (!NoteSession::loadDecryptedCopy(*result, *view->document()))
                        view->setPlainText(QDir::toNativeSeparators(path));
                },
                Qt::QueuedConnection);
        });
        // Each thread deletes itself once it has finished, since nothing else keeps a pointer to
        // it.
        connect(thread, &QThread::finished, thread, &QObject::deleteLater);
        thread->start();
    }
    // All entries were moved from, so clearing keeps a later show from starting them again.
    m_pending.clear();
}

void TdlgRestoreBakFile::restore(int page)
{
    // An index outside the generations, or an empty restorer, does nothing.
    if (page < 0 || page >= m_generations.size() || !m_restorer)
        return;
    // A restore that reports failure leaves the dialog open on the same page.
    if (m_restorer(m_generations.at(page)))
        accept();
}

} // namespace ov
