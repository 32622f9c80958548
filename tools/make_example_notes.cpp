// Writes the example text note of the first start from its HTML source:
//   make_example_notes <source.html> <target.rvf>
// The result is committed under resources/templates/examples; a test checks
// it still matches its source.

#include "documents/rvf/Rvf.h"

#include <QFile>
#include <QGuiApplication>
#include <QTextDocument>
#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_example_notes <source.html> <target.rvf>\n");
        return 2;
    }
    QFile source(QString::fromLocal8Bit(argv[1]));
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    QTextDocument doc;
    doc.setHtml(QString::fromUtf8(source.readAll()));
    QByteArray bytes;
    if (!ov::SaveRvf(doc, bytes)) {
        std::fprintf(stderr, "cannot encode the note\n");
        return 1;
    }
    QFile target(QString::fromLocal8Bit(argv[2]));
    if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate) || target.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
