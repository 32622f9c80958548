/*
 * Tests NoteTreeView against a small NoteTreeModel built in the fixture: a root folder holding a
 * Projects folder with one text entry, and a spreadsheet entry. Each test drives the shown
 * viewport with QTest mouse and key events. It then checks expansion state in both view and model,
 * the new-tab flag of openRequested, the selection, and which drops are accepted. The NoteKindIcon
 * tests check that each listed entry kind maps to its own cached icon that agrees with the
 * NoteTypes table.
 */
#include "ui/notes/NoteTreeView.h"

#include "documents/notefile/NoteKind.h"
#include "notes/NoteTreeModel.h"
#include "ui/notes/NoteKindIcon.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace ov;

namespace {

// Notes: Projects/ (Plan), Todo.
class NoteTreeViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // addChild returns the new child, so chaining a second addChild nests Plan under Projects
        // rather than under the root.
        auto root = std::make_unique<NoteTreeModel::Node>();
        root->data = { QStringLiteral("Notes"), etFolder, {} };
        root->expanded = true;
        root->addChild({ QStringLiteral("Projects"), etFolder, {} })
            ->addChild({ QStringLiteral("Plan"), etText, {} });
        root->addChild({ QStringLiteral("Todo"), etSpreadsheet, {} });
        m_model.sortTree(*root);
        m_model.resetTree(std::move(root), QStringLiteral("/n"));
        m_view.setModel(&m_model);
        m_view.resize(300, 300);
        m_view.show();
        // Mouse positions come from visualRect, which is only meaningful once the window is
        // exposed; a failure here is fatal and the test body does not run.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_view));
    }

    QModelIndex root() const { return m_model.rootIndex(); }
    QModelIndex projects() const { return m_model.index(0, 0, root()); }
    QModelIndex todo() const { return m_model.index(1, 0, root()); }
    // Only rows that are visible have a usable rectangle, so this is used on the root and its
    // direct children, which are shown because the root starts expanded.
    QPoint centre(const QModelIndex &index) const { return m_view.visualRect(index).center(); }
    void click(const QModelIndex &index, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(m_view.viewport(), Qt::LeftButton, modifiers, centre(index));
    }

    NoteTreeModel m_model;
    NoteTreeView m_view;
};

TEST_F(NoteTreeViewTest, rootCannotBeCollapsed)
{
    EXPECT_EQ(m_view.objectName(), QStringLiteral("vtNotes"));
    // The root starts expanded because its node's expanded flag is set in SetUp.
    ASSERT_TRUE(m_view.isExpanded(root()));
    click(root());
    // A double click that would toggle an ordinary folder must leave the root open.
    QTest::mouseDClick(m_view.viewport(), Qt::LeftButton, {}, centre(root()));
    EXPECT_TRUE(m_view.isExpanded(root()));

    m_view.setCurrentIndex(root());
    // These are keys a tree view uses to collapse or expand; on the root none may collapse it or
    // move the current index away.
    for (const Qt::Key key : { Qt::Key_Left, Qt::Key_Minus, Qt::Key_Asterisk }) {
        QTest::keyClick(&m_view, key);
        EXPECT_TRUE(m_view.isExpanded(root())) << key;
        EXPECT_EQ(m_view.currentIndex(), root());
    }
    // Even a direct collapse call on the root is refused.
    m_view.collapse(root());
    EXPECT_TRUE(m_view.isExpanded(root()));
    m_view.expand(projects());
    // collapseAll spares the root but closes Projects, and the model's expanded flags follow the
    // view.
    m_view.collapseAll();
    EXPECT_TRUE(m_view.isExpanded(root()));
    EXPECT_TRUE(m_model.isExpanded(root()));
    EXPECT_FALSE(m_view.isExpanded(projects()));
    EXPECT_FALSE(m_model.isExpanded(projects()));
}

TEST_F(NoteTreeViewTest, otherFoldersExpandAndCollapseInStepWithTheModel)
{
    // QTest's double click lacks the second press of a real one.
    click(projects());
    QTest::mouseDClick(m_view.viewport(), Qt::LeftButton, {}, centre(projects()));
    EXPECT_TRUE(m_view.isExpanded(projects()));
    EXPECT_TRUE(m_model.isExpanded(projects()));
    m_view.setCurrentIndex(projects());
    // Left on an expanded folder collapses it, and the model's flag is cleared along with the
    // view's.
    QTest::keyClick(&m_view, Qt::Key_Left);
    EXPECT_FALSE(m_view.isExpanded(projects()));
    EXPECT_FALSE(m_model.isExpanded(projects()));

    // The folder index expands through the model; the view follows.
    m_model.setExpanded(projects(), true);
    EXPECT_TRUE(m_view.isExpanded(projects()));
}

TEST_F(NoteTreeViewTest, clickOnAnEntryOpensItWithShiftForANewTab)
{
    // The first argument of each openRequested emission is the new-tab flag.
    QSignalSpy open(&m_view, &NoteTreeView::openRequested);
    click(todo()); // the click that selects it counts
    ASSERT_EQ(open.count(), 1);
    EXPECT_EQ(open.takeFirst().at(0).toBool(), false);
    EXPECT_EQ(m_view.selectedEntry(), todo());

    // The same click with Shift held asks for a new tab.
    click(todo(), Qt::ShiftModifier);
    ASSERT_EQ(open.count(), 1);
    EXPECT_EQ(open.takeFirst().at(0).toBool(), true);

    // A press on one entry released over another is no click.
    QTest::mousePress(m_view.viewport(), Qt::LeftButton, {}, centre(todo()));
    QTest::mouseRelease(m_view.viewport(), Qt::LeftButton, {}, centre(projects()));
    // The count is zero here because takeFirst already emptied the spy after each earlier check.
    EXPECT_EQ(open.count(), 0);
}

TEST_F(NoteTreeViewTest, enterOpensWithoutNewTab)
{
    m_view.selectEntry(todo());
    QSignalSpy open(&m_view, &NoteTreeView::openRequested);
    // Neither Return nor Shift+Enter asks for a new tab, so keyboard opening always passes false.
    QTest::keyClick(&m_view, Qt::Key_Return);
    QTest::keyClick(&m_view, Qt::Key_Enter, Qt::ShiftModifier);
    ASSERT_EQ(open.count(), 2);
    EXPECT_FALSE(open.at(0).at(0).toBool());
    EXPECT_FALSE(open.at(1).at(0).toBool());
}

TEST_F(NoteTreeViewTest, rightClickSelects)
{
    m_view.selectEntry(projects());
    QSignalSpy open(&m_view, &NoteTreeView::openRequested);
    // A right click moves the selection but never emits openRequested.
    QTest::mouseClick(m_view.viewport(), Qt::RightButton, {}, centre(todo()));
    EXPECT_EQ(m_view.selectedEntry(), todo());
    EXPECT_EQ(open.count(), 0);
}

TEST_F(NoteTreeViewTest, dropIsTakenOnlyFromThisTreeWithATargetAndASelection)
{
    QTreeView stranger;
    // acceptsDrop needs a selected entry, this view as the drag source and a valid target index;
    // each later line removes one of these.
    EXPECT_FALSE(m_view.acceptsDrop(&m_view, projects())); // nothing selected yet
    m_view.selectEntry(todo());
    EXPECT_TRUE(m_view.acceptsDrop(&m_view, projects()));
    EXPECT_FALSE(m_view.acceptsDrop(&stranger, projects()));
    EXPECT_FALSE(m_view.acceptsDrop(nullptr, projects()));
    EXPECT_FALSE(m_view.acceptsDrop(&m_view, {}));

    // A drop from outside (no drag of ours is running) is refused.
    QSignalSpy dropped(&m_view, &NoteTreeView::entryDropped);
    QMimeData mime;
    mime.setData(NoteTreeModel::entryMimeType(), "/n/Todo.tbl");
    QDropEvent drop(QPointF(centre(projects())), Qt::MoveAction, &mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(m_view.viewport(), &drop);
    EXPECT_FALSE(drop.isAccepted());
    EXPECT_EQ(dropped.count(), 0);
    // A drag move from outside is also refused, and no drop target is left set for highlighting.
    QDragMoveEvent move(centre(projects()), Qt::MoveAction, &mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(m_view.viewport(), &move);
    EXPECT_FALSE(move.isAccepted());
    EXPECT_FALSE(m_view.dropTarget().isValid());
}

TEST_F(NoteTreeViewTest, dragFollowsTheSetting)
{
    // The setting switches dragEnabled; when it is on, moving is both the view's default and the
    // only action the model supports.
    m_view.setDragAndDropEnabled(false);
    EXPECT_FALSE(m_view.dragEnabled());
    m_view.setDragAndDropEnabled(true);
    EXPECT_TRUE(m_view.dragEnabled());
    EXPECT_EQ(m_view.defaultDropAction(), Qt::MoveAction);
    EXPECT_EQ(m_model.supportedDragActions(), Qt::MoveAction);
}

TEST(NoteKindIconTest, everyKindHasItsOwnIcon)
{
    QList<QImage> images;
    for (const int kind : { etFolder, etText, etEncrypted, etSpreadsheet, etDiagram }) {
        const QIcon icon = NoteKindIcon(kind);
        ASSERT_FALSE(icon.isNull()) << kind;
        const QImage image = icon.pixmap(16, 16).toImage();
        // Each kind's 16x16 rendering is compared with those of all earlier kinds, so any two
        // kinds sharing an image fail.
        for (const QImage &other : std::as_const(images))
            EXPECT_NE(image, other) << kind;
        images << image;
        EXPECT_EQ(NoteKindIcon(kind).cacheKey(), icon.cacheKey()); // made once
    }
    // The test expects null icons for the values 0 and 5.
    EXPECT_TRUE(NoteKindIcon(0).isNull());
    EXPECT_TRUE(NoteKindIcon(5).isNull());
}

TEST(NoteKindIconTest, everyTypeShowsTheIconItsRowNames)
{
    // For every NoteTypes row, the icon for its entryType must be the same cached icon as the
    // image named in the row.
    for (const NoteType &type : NoteTypes())
        EXPECT_EQ(NoteKindIcon(type.entryType).cacheKey(), NoteIconImage(type.icon).cacheKey())
            << type.entryType;
}

} // namespace
