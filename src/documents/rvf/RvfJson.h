#pragma once

// A read-only JSON tree for the "document" section: one flat vector of
// nodes, strings left in the file's bytes until asked for. The body of a
// large note has a few values per run; building QJsonValues for them cost
// as much as the rest of the reading. Accepts and refuses the same inputs as
// QJsonDocument::fromJson (a BOM, lenient escapes, control characters in
// strings, the last of equal keys, nesting up to 1,024), so a file reads the
// same as before.

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonObject>
#include <QJsonValue>
#include <QLatin1StringView>
#include <QString>
#include <vector>

namespace ov {

class RvfJson
{
public:
    enum Type : quint8 { Undefined, Null, Bool, Number, String, Array, Object };
    // A node's index; kNone stands for "no such value" (reads as Undefined).
    using Node = qint32;
    static constexpr Node kNone = -1;

    // False (and an empty tree) when QJsonDocument::fromJson would refuse
    // the bytes or the top level is no object or array. The bytes must
    // outlive the tree.
    bool parse(QByteArrayView json);

    Node root() const { return m_nodes.empty() ? kNone : 0; }
    Type type(Node n) const { return n < 0 ? Undefined : m_nodes[size_t(n)].type; }
    bool isNumber(Node n) const { return type(n) == Number; }
    bool isString(Node n) const { return type(n) == String; }
    bool isArray(Node n) const { return type(n) == Array; }

    // Elements of an array, members of an object (0 for anything else).
    qsizetype size(Node n) const { return n < 0 ? 0 : m_nodes[size_t(n)].count; }
    // An array's element i; kNone when out of range or no array.
    Node at(Node array, qsizetype i) const
    {
        if (type(array) != Array || i < 0 || i >= m_nodes[size_t(array)].count)
            return kNone;
        return m_children[size_t(m_nodes[size_t(array)].first + i)];
    }
    // An object's value of the key (the last one when keys repeat).
    Node member(Node object, QLatin1StringView key) const;

    double toDouble(Node n, double fallback = 0) const
    {
        return type(n) == Number ? m_nodes[size_t(n)].number : fallback;
    }
    QString toString(Node n) const; // empty for anything but a string
    // True when the node is the string `text` (ASCII).
    bool stringIs(Node n, QLatin1StringView text) const;

    // The node as Qt's JSON value, for the small parts read through it.
    QJsonValue toJsonValue(Node n) const;
    // An object's members but the one named `without`, as Qt's object.
    QJsonObject toJsonObject(Node object, QLatin1StringView without) const;

private:
    struct Item
    {
        double number = 0; // Number; Bool: 0 or 1
        qint64 integer = 0; // Number written as an integer (exact beyond 2^53)
        qint32 first = 0; // Array/Object: first child in m_children; String: first byte
        qint32 count = 0; // Array: elements; Object: members; String: bytes
        Type type = Undefined;
        bool plain = true; // String: ASCII without escapes
        bool escaped = false; // String: holds escape sequences
        bool isInteger = false; // Number: `integer` holds it
    };

    bool value(int depth);
    bool array(int depth);
    bool object(int depth);
    bool string();
    bool number();
    bool skipSpace();
    Node add(Type type);
    void closeContainer(Node n, size_t stackStart);

    QByteArrayView m_json;
    qsizetype m_pos = 0;
    std::vector<Item> m_nodes;
    std::vector<Node> m_children; // children of each container, contiguous
    std::vector<Node> m_stack; // children of the open containers
};

} // namespace ov
