// Outline nodes: how a block's offsets follow deleted and inserted text, how
// adding a node re-parents or removes the blocks it meets, what a change
// record deletes, and the archive form (cut or damaged archives end in an
// archive error with nothing leaked; LeakSanitizer checks at exit).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "OutlineTestSupport.h"
#include "toolkit/controls/outline/KTHiliteMarker.h"
#include "toolkit/controls/outline/KTOutlineNode.h"
#include "toolkit/controls/outline/KTOutlineOwner.h"

using archive_bytes::Bytes;

namespace {

// The tests set a node's offsets directly, run one edit or tree operation and compare the result
// as a Block, a plain value that prints well when a check fails. The tree tests share a fixture
// whose nodes log their own destruction, because much of what is checked is ownership: a change
// record lists the nodes that an operation inserted, removed or kept, and deletes some of them
// when it goes out of scope, depending on its flags. The archive tests store a nested tree, load
// it back and then feed in cut or wrong bytes.
struct Block {
    int start;
    int end;
    int nameOffset;
};

bool operator==(const Block& a, const Block& b)
{
    return a.start == b.start && a.end == b.end && a.nameOffset == b.nameOffset;
}

// GoogleTest finds this by argument type and uses it in failure messages in place of a byte dump.
void PrintTo(const Block& b, std::ostream* out) { *out << "[" << b.start << ", " << b.end << "] name " << b.nameOffset; }

Block BlockOf(const CKTOutlineBaseNode& node) { return {node.m_startOffset, node.m_endOffset, node.m_nameOffset}; }

// Writes the fields only and does not move the node within its parent's list, so a node whose
// order or parent matters must be placed before it is added.
template <class Node>
void Place(Node& node, int start, int end, int nameOffset = 0)
{
    node.m_startOffset = start;
    node.m_endOffset = end;
    node.m_nameOffset = nameOffset;
}

struct TextEdit {
    const char* why;
    bool insert;
    int a;  // delete from, or insert position
    int b;  // delete to (exclusive), or inserted length
    Block before;
    Block after;
};

// The end is the block's last character, and the heading takes the nameOffset characters before
// the start: {10, 20, 3} has its heading at 7 to 9. Deleting [5, 9) removes four characters before
// the start, two of them from the heading, which gives {6, 16, 1}. A delete that crosses the
// start, such as [9, 12), leaves the heading length at 3. An insert at 10 pushes the whole block
// along, while one at 20 still makes it longer.
const TextEdit kTextEdits[] = {
    {"deleted into the heading from before it", false, 5, 9, {10, 20, 3}, {6, 16, 1}},
    {"deleted inside the block", false, 12, 15, {10, 20, 3}, {10, 17, 3}},
    {"deleted over the block's end", false, 15, 30, {10, 20, 3}, {10, 14, 3}},
    {"deleted before the heading", false, 0, 3, {10, 20, 3}, {7, 17, 3}},
    {"deleted within the heading", false, 8, 9, {10, 20, 3}, {9, 19, 2}},
    {"deleted from the start into the block", false, 10, 12, {10, 20, 3}, {10, 18, 3}},
    {"deleted from before the start into the block", false, 9, 12, {10, 20, 3}, {9, 17, 3}},
    {"a block wholly deleted is left for its owner", false, 9, 25, {10, 20, 3}, {10, 20, 3}},
    {"deleted after the block", false, 21, 30, {10, 20, 3}, {10, 20, 3}},
    {"an unset block is not touched by a delete", false, 0, 50, {-1, -1, 0}, {-1, -1, 0}},
    {"inserted into the heading", true, 8, 4, {10, 20, 3}, {14, 24, 7}},
    {"inserted at the heading's first character", true, 7, 2, {10, 20, 3}, {12, 22, 5}},
    {"inserted before the heading", true, 2, 4, {10, 20, 3}, {14, 24, 3}},
    {"inserted at the block's start", true, 10, 5, {10, 20, 3}, {15, 25, 3}},
    {"inserted inside the block", true, 15, 5, {10, 20, 3}, {10, 25, 3}},
    {"inserted at the block's last character", true, 20, 1, {10, 20, 3}, {10, 21, 3}},
    {"inserted after the block", true, 21, 4, {10, 20, 3}, {10, 20, 3}},
    {"an unset block is not touched by an insert", true, 0, 4, {-1, -1, 0}, {-1, -1, 0}},
};

class OutlineTextEdits : public testing::TestWithParam<TextEdit> {};

TEST_P(OutlineTextEdits, MoveTheBlockAsTheTextMoved)
{
    const TextEdit& edit = GetParam();
    CKTOutlineBaseNode node;
    Place(node, edit.before.start, edit.before.end, edit.before.nameOffset);
    if (edit.insert) {
        node.UpdateOnInsert(edit.a, edit.b);
    } else {
        node.UpdateOnDelete(edit.a, edit.b);
    }
    EXPECT_EQ(BlockOf(node), edit.after) << edit.why;
}

INSTANTIATE_TEST_SUITE_P(Table, OutlineTextEdits, testing::ValuesIn(kTextEdits));

TEST(OutlineNode, ChildrenFollowTheTextWithTheirParent)
{
    CKTOutlineNode root;
    Place(root, 0, 100);
    DAVI_EDIT_OUTLINE_CHANGES changes;
    CKTOutlineNode* child = root.AddNode(new CKTOutlineNode, changes);
    // Placed after it was added, which is fine here as it is the only child and its order does not
    // matter.
    Place(*child, 10, 20, 3);
    root.UpdateOnDelete(5, 9);
    EXPECT_EQ(BlockOf(*child), (Block{6, 16, 1}));
    // After the delete the child covers 6 to 16, so position 8 is now inside the block and no
    // longer in its heading: only the end moves, from 16 to 20.
    root.UpdateOnInsert(8, 4);
    EXPECT_EQ(BlockOf(*child), (Block{6, 20, 1}));
    EXPECT_EQ(BlockOf(root), (Block{0, 100, 0}));  // 4 out, 4 in
}

TEST(OutlineNode, RangeAnswers)
{
    CKTOutlineBaseNode node;
    Place(node, 10, 20);
    EXPECT_EQ(node.IsInRange(0, 9), CKTOutlineBaseNode::kOutside);
    EXPECT_EQ(node.IsInRange(21, 30), CKTOutlineBaseNode::kOutside);
    EXPECT_EQ(node.IsInRange(10, 20), CKTOutlineBaseNode::kInside);
    // Inside describes the node as seen from the range: a range around the node counts as inside,
    // one that covers just a part of it as overlapping.
    EXPECT_EQ(node.IsInRange(0, 30), CKTOutlineBaseNode::kInside);
    EXPECT_EQ(node.IsInRange(15, 30), CKTOutlineBaseNode::kOverlapping);
    // Both ends belong to the range, so sharing the single position 10 is already an overlap.
    EXPECT_EQ(node.IsInRange(0, 10), CKTOutlineBaseNode::kOverlapping);
}

class CountingOwner : public CKTOutlineOwner {
public:
    void SetOutlineChanged() override { ++changes; }
    int changes = 0;
};

// A node that counts its destructions, to see a change record delete each
// node once.
class CountedNode : public CKTOutlineNode {
public:
    CountedNode(int start, int end, std::vector<int>* deaths) : m_deaths(deaths) { Place(*this, start, end); }
    // The start offset serves as the node's name in the log, so nodes in one test need different
    // starts. The log must outlive the nodes.
    ~CountedNode() override { m_deaths->push_back(m_startOffset); }

private:
    std::vector<int>* m_deaths;
};

// Gives the direct children in list order, which is how the tests see both the sorting and the
// nesting; GetNext moves the position on.
std::vector<Block> ChildBlocks(const CKTOutlineNode& node)
{
    std::vector<Block> blocks;
    for (POSITION pos = node.m_childNodes.GetHeadPosition(); pos != nullptr;) {
        blocks.push_back(BlockOf(*node.m_childNodes.GetNext(pos)));
    }
    return blocks;
}

// Order does not matter. With equal counts and different nodes in the argument, finding each one
// proves that the list holds exactly these.
bool Lists(const CKTOutlineNodeList& list, std::initializer_list<const CKTOutlineNode*> nodes)
{
    if (list.GetCount() != static_cast<INT_PTR>(nodes.size())) return false;
    for (const CKTOutlineNode* node : nodes) {
        if (list.Find(const_cast<CKTOutlineNode*>(node)) == nullptr) return false;
    }
    return true;
}

class OutlineTree : public testing::Test {
protected:
    void SetUp() override
    {
        // Set before any node is added, since added nodes take the owner over from the tree.
        root.m_ownerWindow = &owner;
        Place(root, 0, 1000);
    }
    CKTOutlineNode* Add(CKTOutlineNode* under, int start, int end)
    {
        // The record is dropped on return with its delete flags untouched, so the new node stays
        // alive in the tree.
        DAVI_EDIT_OUTLINE_CHANGES ignored;
        return under->AddNode(new CountedNode(start, end, &deaths), ignored);
    }

    // Members are destroyed in reverse order, so root goes first while the log and the owner it
    // points to still exist.
    CountingOwner owner;
    std::vector<int> deaths;
    CKTOutlineNode root;
};

TEST_F(OutlineTree, NodesAreKeptInTextOrderAndTakeTheOwner)
{
    CKTOutlineNode* later = Add(&root, 30, 40);
    Add(&root, 10, 20);
    Add(&root, 50, 60);
    // Added to the root, but 32 to 35 lies within 30 to 40, so the node ends up as a child of that
    // block.
    CKTOutlineNode* inner = Add(&root, 32, 35);
    EXPECT_EQ(ChildBlocks(root), (std::vector<Block>{{10, 20, 0}, {30, 40, 0}, {50, 60, 0}}));
    EXPECT_EQ(inner->m_parentNode, later);
    EXPECT_EQ(inner->m_ownerWindow, &owner);
    EXPECT_EQ(owner.changes, 4);
}

TEST_F(OutlineTree, ANodeAroundTwoBlocksAdoptsThem)
{
    CKTOutlineNode* first = Add(&root, 10, 20);
    CKTOutlineNode* second = Add(&root, 30, 40);
    DAVI_EDIT_OUTLINE_CHANGES changes;
    changes.deleteRemoved = TRUE;  // nothing left the tree: nothing may be deleted
    auto* around = new CKTOutlineNode;
    Place(*around, 0, 100);
    root.AddNode(around, changes);
    EXPECT_EQ(ChildBlocks(root), (std::vector<Block>{{0, 100, 0}}));
    EXPECT_EQ(ChildBlocks(*around), (std::vector<Block>{{10, 20, 0}, {30, 40, 0}}));
    EXPECT_EQ(first->m_parentNode, around);
    EXPECT_TRUE(Lists(changes.insertedNodes, {around}));
    // The two blocks left the root's list and went under the new node, so they are listed as
    // removed and as kept. In the next test the removed blocks are not in keptNodes, and the
    // record deletes them.
    EXPECT_TRUE(Lists(changes.removedNodes, {first, second}));
    EXPECT_TRUE(Lists(changes.keptNodes, {first, second}));
}

TEST_F(OutlineTree, ANodeCuttingTwoBlocksRemovesThemAndKeepsTheirChildren)
{
    CKTOutlineNode* first = Add(&root, 10, 20);
    CKTOutlineNode* second = Add(&root, 30, 40);
    Add(first, 12, 14);
    Add(second, 32, 33);
    const int changesBefore = owner.changes;
    {
        DAVI_EDIT_OUTLINE_CHANGES changes;
        changes.deleteRemoved = TRUE;
        auto* cutting = new CKTOutlineNode;
        // 15 to 35 crosses the end of the first block and the start of the second. Of their
        // children, 12 to 14 lies outside the new node and goes back to the root, while 32 to 33
        // lies within it and goes under it.
        Place(*cutting, 15, 35);
        root.AddNode(cutting, changes);
        EXPECT_TRUE(Lists(changes.removedNodes, {first, second}));
        EXPECT_TRUE(changes.keptNodes.IsEmpty());
        EXPECT_EQ(ChildBlocks(root), (std::vector<Block>{{12, 14, 0}, {15, 35, 0}}));
        EXPECT_EQ(ChildBlocks(*cutting), (std::vector<Block>{{32, 33, 0}}));
        EXPECT_EQ(first->m_parentNode, nullptr);
        EXPECT_GT(owner.changes, changesBefore);
    }
    // The record deleted the two removed blocks, not their children.
    EXPECT_EQ(deaths, (std::vector<int>{10, 30}));
}

TEST_F(OutlineTree, ARemovedChildThatWasReAddedIsDeletedOnce)
{
    CKTOutlineNode* outer = Add(&root, 10, 40);
    CKTOutlineNode* inner = Add(outer, 20, 30);
    {
        DAVI_EDIT_OUTLINE_CHANGES changes;
        // 25 to 50 cuts the outer block 10 to 40. Its child 20 to 30 moves up to the root and is
        // cut in turn, as 25 falls inside it too.
        CKTOutlineNode* added = root.AddNode(new CountedNode(25, 50, &deaths), changes);
        // The inner block came back to the top when its parent was cut, then
        // was cut itself: removed, and no longer listed as inserted.
        EXPECT_TRUE(Lists(changes.removedNodes, {outer, inner}));
        EXPECT_TRUE(Lists(changes.insertedNodes, {added}));
        // Undo the insertion, then drop the record with both delete flags.
        DAVI_EDIT_OUTLINE_CHANGES undo;
        // The added node has to leave the tree before the record deletes it, or the root would
        // keep a pointer to a deleted node. The undo record has no delete flag set, so the first
        // record alone deletes it.
        root.RemoveNode(root.m_childNodes.Find(added), undo, TRUE);
        changes.deleteInserted = TRUE;
        changes.deleteRemoved = TRUE;
    }
    // Sorted because the order of deletion is not part of the check; what counts is that 20
    // appears once, although that node was put back and removed again.
    std::sort(deaths.begin(), deaths.end());
    EXPECT_EQ(deaths, (std::vector<int>{10, 20, 25}));
    EXPECT_TRUE(root.m_childNodes.IsEmpty());
}

TEST_F(OutlineTree, RemovingAChildPutsItsChildrenBackUnlessKept)
{
    CKTOutlineNode* parent = Add(&root, 10, 40);
    Add(parent, 12, 14);
    Add(parent, 20, 30);
    DAVI_EDIT_OUTLINE_CHANGES changes;
    // With FALSE the children take the removed node's place in the root, still in text order. No
    // delete flag is set on the record, so the returned node belongs to the caller, who deletes it
    // below.
    CKTOutlineNode* removed = root.RemoveNode(root.m_childNodes.GetHeadPosition(), changes, FALSE);
    EXPECT_EQ(removed, parent);
    EXPECT_EQ(ChildBlocks(root), (std::vector<Block>{{12, 14, 0}, {20, 30, 0}}));
    EXPECT_TRUE(parent->m_childNodes.IsEmpty());
    delete removed;

    CKTOutlineNode* keeper = Add(&root, 100, 200);
    Add(keeper, 110, 120);
    DAVI_EDIT_OUTLINE_CHANGES keeping;
    // Here the record is the owner: it deletes keeper at the end of the test, so the returned
    // pointer is not used.
    keeping.deleteRemoved = TRUE;
    root.RemoveNode(root.m_childNodes.Find(keeper), keeping, TRUE);
    EXPECT_EQ(ChildBlocks(*keeper), (std::vector<Block>{{110, 120, 0}}));
    EXPECT_EQ(keeper->m_parentNode, nullptr);
}

TEST_F(OutlineTree, CollapsingNeedsTheFlagAndTellsTheOwner)
{
    CKTOutlineNode* node = Add(&root, 10, 20);
    const int before = owner.changes;
    node->Collapse(TRUE);
    EXPECT_TRUE(node->m_collapsed);
    // A new node has flag bits of 1, which let the first Collapse through. With 0 the node keeps
    // its state.
    node->m_flagBits = 0;
    node->Collapse(FALSE);
    EXPECT_TRUE(node->m_collapsed);
    // The owner is told both times, also for the call that changed nothing.
    EXPECT_EQ(owner.changes, before + 2);
}

TEST(OutlineNode, CopiesEveryFieldButTheDrawnPlaceAndTheUserData)
{
    CKTOutlineBaseNode source;
    Place(source, 10, 20, 3);
    source.m_collapsed = 1;
    source.m_replaceText = "{...}";
    source.m_blockType = 7;
    source.m_flagBits = 0;
    source.m_itemData = 0x1234;
    source.m_toolRect = CRect(1, 2, 3, 4);
    CKTOutlineNode root;
    DAVI_EDIT_OUTLINE_CHANGES changes;
    // Given a base node by reference, AddNode makes a new node from it for the tree; source stays
    // on the stack and remains the test's own.
    CKTOutlineNode* copy = root.AddNode(source, changes);
    EXPECT_EQ(BlockOf(*copy), (Block{10, 20, 3}));
    EXPECT_EQ(copy->m_collapsed, 1);
    EXPECT_STREQ(copy->m_replaceText, "{...}");
    EXPECT_EQ(copy->m_blockType, 7);
    EXPECT_EQ(copy->m_flagBits, 0);
    // The source holds 0x1234 and a filled rectangle, so both values here show fields that were
    // not copied.
    EXPECT_EQ(copy->m_itemData, 0u);
    EXPECT_TRUE(copy->m_toolRect.IsRectEmpty());
}

TEST(OutlineNode, DefaultsOfANewNode)
{
    CKTOutlineNode node;
    // -1 marks a block that has no place yet; the edit table above shows that such a node is not
    // moved by inserts or deletes.
    EXPECT_EQ(BlockOf(node), (Block{-1, -1, 0}));
    EXPECT_EQ(node.m_collapsed, 0);
    EXPECT_STREQ(node.m_replaceText, "...");
    EXPECT_EQ(node.m_blockType, -2);
    EXPECT_EQ(node.m_flagBits, 1);
    EXPECT_EQ(node.m_parentNode, nullptr);
}

// A tree of three levels with every stored field set.
std::unique_ptr<CKTOutlineNode> NestedTree()
{
    auto root = std::make_unique<CKTOutlineNode>();
    Place(*root, 0, 100, 2);
    DAVI_EDIT_OUTLINE_CHANGES changes;
    // One base node serves as the pattern for all three children, since AddNode copies it. Its
    // replace text and block type therefore carry over to the later children, while the offsets
    // are set again for each.
    CKTOutlineBaseNode child;
    Place(child, 10, 50, 4);
    child.m_replaceText = "{ }";
    child.m_blockType = 3;
    CKTOutlineNode* middle = root->AddNode(child, changes);
    // Set on the added node and not on the pattern, because the copy leaves the user data out.
    middle->m_itemData = 0x1122334455667788ull;
    middle->m_collapsed = 1;
    // 20 to 30 lies within the middle node's 10 to 50, which makes the third level.
    Place(child, 20, 30, 0);
    middle->AddNode(child, changes);
    Place(child, 60, 70, 1);
    child.m_flagBits = 0;
    root->AddNode(child, changes);
    return root;
}

Bytes StoreTree(const CKTOutlineNode& tree)
{
    return archive_bytes::Store([&](CArchive& archive) { archive.WriteObject(&tree); });
}

void ExpectSameTree(const CKTOutlineNode& a, const CKTOutlineNode& b)
{
    EXPECT_EQ(BlockOf(a), BlockOf(b));
    EXPECT_EQ(a.m_collapsed, b.m_collapsed);
    EXPECT_STREQ(a.m_replaceText, b.m_replaceText);
    EXPECT_EQ(a.m_blockType, b.m_blockType);
    EXPECT_EQ(a.m_flagBits, b.m_flagBits);
    EXPECT_EQ(a.m_itemData, b.m_itemData);
    // Must hold before the loop, which follows only the first list's position; a shorter second
    // list would be read past its end.
    ASSERT_EQ(a.m_childNodes.GetCount(), b.m_childNodes.GetCount());
    POSITION pa = a.m_childNodes.GetHeadPosition();
    POSITION pb = b.m_childNodes.GetHeadPosition();
    while (pa != nullptr) {
        const CKTOutlineNode* ca = a.m_childNodes.GetNext(pa);
        const CKTOutlineNode* cb = b.m_childNodes.GetNext(pb);
        // The parent link is checked in the second tree only: pointers differ between the trees,
        // so each loaded child has to point to its own loaded parent.
        EXPECT_EQ(cb->m_parentNode, &b);
        ExpectSameTree(*ca, *cb);
    }
}

TEST(OutlineNodeArchive, ABaseNodeIsStoredFieldByField)
{
    CKTOutlineBaseNode node;
    Place(node, 10, 20, 3);
    node.m_itemData = 0x1122334455667788ull;
    const Bytes bytes = archive_bytes::Store([&](CArchive& archive) { node.Serialize(archive); });
    // The text has its length in front: 03, then three dots as 2E. Block type -2 is stored as
    // FEFFFFFF. Text, type and flags are the defaults of a new node, as the test sets only the
    // offsets and the user data.
    EXPECT_EQ(outline_test::Hex(bytes),
              "0A000000" "14000000" "03000000" "00000000"  // start, end, heading, collapsed
              "032E2E2E"                                   // the replace text
              "FEFFFFFF" "01000000"                        // block type, flags
              "8877665544332211");                         // user data, raw
}

TEST(OutlineNodeArchive, ANestedTreeComesBackWithItsParents)
{
    const std::unique_ptr<CKTOutlineNode> tree = NestedTree();
    std::unique_ptr<CObject> loaded;
    archive_bytes::Load(StoreTree(*tree), [&](CArchive& archive) {
        loaded.reset(archive.ReadObject(RUNTIME_CLASS(CKTOutlineNode)));
    });
    ASSERT_NE(loaded, nullptr);
    // The cast holds because ReadObject was asked for this class and refuses an object of another
    // one.
    ExpectSameTree(*tree, *static_cast<CKTOutlineNode*>(loaded.get()));
}

TEST(OutlineNodeArchive, EveryCutEndsInAnArchiveError)
{
    const Bytes whole = StoreTree(*NestedTree());
    // The cuts also fall within the nested children, so the nodes already read at that point have
    // to be freed when the error is thrown.
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        const Bytes part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_NE(outline_test::LoadError(part,
                                          [](CArchive& archive) {
                                              std::unique_ptr<CObject> node(
                                                  archive.ReadObject(RUNTIME_CLASS(CKTOutlineNode)));
                                          }),
                  -1)
            << "cut at " << cut;
    }
}

TEST(OutlineNodeArchive, AForeignObjectOrAnImpossibleCountAmongTheChildrenIsRefused)
{
    CKTOutlineNode root;
    Place(root, 0, 10);
    CKTHiliteMarker marker;  // as long as a stored node
    const Bytes foreign = archive_bytes::Store([&](CArchive& archive) {
        // The qualified call writes the node's own fields without its child list, so the test can
        // write a list of its own behind them: first the count, then the objects.
        root.CKTOutlineBaseNode::Serialize(archive);
        archive.WriteCount(1);
        archive.WriteObject(&marker);
    });
    const Bytes huge = archive_bytes::Store([&](CArchive& archive) {
        root.CKTOutlineBaseNode::Serialize(archive);
        // Promises over two thousand million children with no data behind the count.
        archive.WriteCount(0x7FFFFFFF);
    });
    for (const Bytes* bytes : {&foreign, &huge}) {
        CKTOutlineNode target;
        DAVI_EDIT_OUTLINE_CHANGES changes;
        // The target starts with one child, so the last check can tell a refused load from one
        // that had already emptied the list.
        target.AddNode(new CKTOutlineNode, changes);
        // The marker fails on its class, the huge count on its value, and each has its own error
        // cause.
        EXPECT_EQ(outline_test::LoadError(*bytes, [&](CArchive& archive) { target.Serialize(archive); }),
                  bytes == &foreign ? CArchiveException::badClass : CArchiveException::badIndex);
        EXPECT_EQ(target.m_childNodes.GetCount(), 1) << "the node keeps its children";
    }
}

}  // namespace
