// Checking while typing on a large note: switching it on, typing once the
// note is laid out, adding a word that occurs everywhere, switching it off.
// For comparison the same marks through a plain QSyntaxHighlighter, which
// tells the layout about every paragraph on its own (on a smaller note: it
// grows with the square of the note's size).
//
//   spell_bench [paragraphs] [paragraphs for QSyntaxHighlighter]
//   (default 8000 paragraphs of 20 words, about 1 MB; 2000)
//
// Needs the en_US Hunspell dictionary of /usr/share/hunspell.

#include "ui/spelling/SpellHighlighter.h"
#include "utilities/spelling/SpellChecker.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextEdit>
#include <cstdio>

using namespace ov;

namespace {

// Each paragraph takes 20 words from the 30-word list, stepping by 7 modulo 30. Because 7 and 30
// share no factor, every word comes up once in each 30 steps: n = 0 gives "the" and n = 1 gives
// "dog".
QString note(int paragraphs)
{
    const QStringList words = QStringLiteral(
        "the quick brown fox jumps over lazy dog while speling mistakes appear in notes written "
        "quickly by people who type fast and never check their wrk carefully enough before saving")
                                  .split(QLatin1Char(' '));
    QString text;
    int n = 0;
    for (int p = 0; p < paragraphs; ++p) {
        for (int w = 0; w < 20; ++w) {
            text += words[(n++ * 7) % words.size()] + QLatin1Char(' ');
            // After every 97th word comes a token such as "zq97x", which is not in the dictionary.
            // Taking n % 5000 makes these tokens differ from one another across the note.
            if (n % 97 == 0)
                text += QStringLiteral("zq%1x ").arg(n % 5000);
        }
        text += QLatin1Char('\n');
    }
    return text;
}

class PlainHighlighter : public QSyntaxHighlighter
{
public:
    // The base class gets no parent, and setDocument then attaches the highlighter to the
    // document. Its lifetime is that of the object in main, and main processes events right after
    // building it, so its first highlighting pass falls inside the timed step.
    PlainHighlighter(SpellChecker &checker, QTextDocument *document)
        : QSyntaxHighlighter(static_cast<QObject *>(nullptr))
        , m_checker(checker)
    {
        setDocument(document);
    }

protected:
    // Called for each block; every range the checker reports gets the same misspelt format as the
    // live highlighter uses.
    void highlightBlock(const QString &text) override
    {
        for (const SpellRange &r : m_checker.misspellings(text))
            setFormat(r.start, r.length, SpellHighlighter::misspeltFormat());
    }

private:
    SpellChecker &m_checker;
};

// Restarts the timer after printing, so each line covers only the work since the previous report.
void report(const char *what, QElapsedTimer &timer)
{
    std::printf("%-44s %9.1f ms\n", what, double(timer.nsecsElapsed()) / 1e6);
    timer.restart();
}

// Asking for the last block's rectangle lays out every block before it, so later steps are not
// timed with the first layout.
void layOutFully(QTextEdit &edit)
{
    edit.document()->documentLayout()->blockBoundingRect(edit.document()->lastBlock());
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int paragraphs = argc > 1 ? QByteArray(argv[1]).toInt() : 8000;
    const int plainParagraphs = argc > 2 ? QByteArray(argv[2]).toInt() : 2000;

    SpellChecker checker;
    checker.configure(QStringLiteral("english.lng"), QString(), { QStringLiteral("/usr/share/hunspell") });
    QElapsedTimer timer;
    timer.start();
    // Ends with 0 rather than an error code when the dictionary is missing.
    if (!checker.isAvailable()) {
        std::printf("the en_US dictionary of /usr/share/hunspell is not installed\n");
        return 0;
    }
    report("loading en_US", timer);

    const QString text = note(paragraphs);
    std::printf("note: %d paragraphs, %.1f MB\n", paragraphs, double(text.size()) / 1e6);
    QTextEdit edit;
    edit.resize(800, 600);
    edit.setPlainText(text);
    edit.show();
    layOutFully(edit);
    // The restart leaves building the note and its first layout out of the first timed step.
    timer.restart();

    SetLiveSpelling(&edit, true, checker);
    // Processing events lets work queued by the change run before the time is read.
    QApplication::processEvents();
    report("switching live checking on", timer);
    layOutFully(edit);
    report("laying the note out again", timer);
    QTextCursor c(edit.document()->findBlockByNumber(paragraphs / 2));
    c.insertText(QStringLiteral("x"));
    QApplication::processEvents();
    report("typing a letter in the middle", timer);
    c.insertText(QStringLiteral(" wrng"));
    QApplication::processEvents();
    report("typing a misspelt word", timer);
    // "wrk" is word n where n % 30 == 25, and it falls in two of every three paragraphs: n = 25
    // lands in paragraph 1 and n = 55 in paragraph 2, with none in paragraphs 0 or 3.
    checker.addToUserDictionary(QStringLiteral("wrk"));
    QApplication::processEvents();
    report("adding a word found in most paragraphs", timer);
    SetLiveSpelling(&edit, false, checker);
    QApplication::processEvents();
    report("switching live checking off", timer);

    const QString smaller = note(plainParagraphs);
    std::printf("note: %d paragraphs, %.1f MB\n", plainParagraphs, double(smaller.size()) / 1e6);
    QTextEdit plain;
    plain.resize(800, 600);
    plain.setPlainText(smaller);
    plain.show();
    layOutFully(plain);
    timer.restart();
    SetLiveSpelling(&plain, true, checker);
    QApplication::processEvents();
    report("switching live checking on", timer);
    // Live checking is off again and the layout is rebuilt before the restart, so the last figure
    // counts only the QSyntaxHighlighter pass.
    SetLiveSpelling(&plain, false, checker);
    layOutFully(plain);
    timer.restart();
    PlainHighlighter highlighter(checker, plain.document());
    QApplication::processEvents();
    report("the same through QSyntaxHighlighter", timer);
    return 0;
}
