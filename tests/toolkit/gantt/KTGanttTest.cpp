// Gantt items and the storage: a new item's interval, milestones, the
// archive of a chart with its connections, removal notifications in order,
// and archives that cannot be read whole.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/mfc/Archive.h"
#include "platform/mfc/CMemFile.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/core/KTAccessibility.h"
#include "toolkit/gantt/KTGanttItem.h"
#include "toolkit/gantt/KTGanttItemStorageBase.h"

namespace {

// A storage over a vector, as a chart would keep one.
class ListStorage : public CKTGanttItemStorageBase {
public:
    // Deletes the items and connections still in the two vectors. An item taken out by RemoveAt or
    // RemoveItem is no longer reached from here, since those erase the pointer without deleting
    // the object.
    ~ListStorage() override
    {
        for (CKTGanttItem* item : items) delete item;
        for (CKTGanttConnection* c : links) delete c;
    }
    // A POSITION here is the item's index plus one, which leaves null free to mean the end. With
    // two items the walk runs 1, 2, null; an empty list starts at null.
    POSITION GetHeadPosition() const override { return items.empty() ? nullptr : reinterpret_cast<POSITION>(1); }
    // Returns the item at the position and moves the position on, so the caller must stop at null.
    // With two items, position 2 gives index 1; 1 + 1 is not below 2, so the position becomes null
    // and items[1] is returned.
    CKTGanttItem* GetNext(POSITION& position) const override
    {
        const size_t at = reinterpret_cast<size_t>(position) - 1;
        position = at + 1 < items.size() ? reinterpret_cast<POSITION>(at + 2) : nullptr;
        return items[at];
    }
    int IndexOf(const CKTGanttItem* item) const override
    {
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i] == item) return static_cast<int>(i);
        return -1;
    }
    CKTGanttItem* GetItem(int index) const override
    {
        return index >= 0 && index < GetCount() ? items[static_cast<size_t>(index)] : nullptr;
    }
    int GetCount() const override { return static_cast<int>(items.size()); }
    void GetConnections(CArray<CKTGanttConnection*, CKTGanttConnection*>& out) const override
    {
        out.RemoveAll();
        for (CKTGanttConnection* c : links) out.Add(c);
    }
    // A connection goes if the item is at either end. erase already yields the next iterator, so
    // the loop steps forward only when nothing was deleted; stepping in both cases would skip a
    // neighbour.
    int RemoveItemConnections(CKTGanttItem* item) override
    {
        int removed = 0;
        for (auto it = links.begin(); it != links.end();) {
            if ((*it)->m_pSource == item || (*it)->m_pDestination == item) {
                delete *it;
                it = links.erase(it);
                ++removed;
            } else {
                ++it;
            }
        }
        return removed;
    }
    CKTGanttConnection* AddConnection(CKTGanttItem* source, CKTGanttItem* destination, int type) override
    {
        auto* c = new CKTGanttConnection{source, destination, type};
        links.push_back(c);
        return c;
    }
    void AddItem(CKTGanttItem* item) override { items.push_back(item); }
    void RemoveItem(CKTGanttItem* item) override { RemoveAt(IndexOf(item)); }
    void RemoveAt(int index) override { items.erase(items.begin() + index); }

    // Name and id are set before the item learns of its storage, and AddItem just appends. Tests
    // that set an owner first count on this leaving no notes behind.
    CKTGanttItem* Add(const char* name, int id)
    {
        auto* item = new CKTGanttItem;
        item->SetName(name);
        item->SetId(id);
        item->SetStorage(this);
        AddItem(item);
        return item;
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (CKTGanttItem* item : items) names.emplace_back(item->GetName());
        return names;
    }
    std::vector<CKTGanttItem*> items;
    std::vector<CKTGanttConnection*> links;
};

std::vector<BYTE> Stored(CKTGanttItemStorageBase& storage)
{
    CMemFile file;
    {
        CArchive archive(&file, CArchive::store);
        storage.Serialize(archive);
        // Close writes out what the archive still buffers, so the length taken below covers all
        // the data.
        archive.Close();
    }
    std::vector<BYTE> bytes(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

// Takes the bytes by value because CMemFile works directly on a writable buffer, and this copy
// outlives both file and archive. Nothing is caught here, so Serialize has to deal with a cut
// archive itself.
void Load(CKTGanttItemStorageBase& storage, std::vector<BYTE> bytes)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive archive(&file, CArchive::load);
    storage.Serialize(archive);
}

// The notifications an owner window received, as "kind first-last".
struct Owner {
    // Members are built in this order and destroyed in reverse, so the desktop exists before the
    // spy and its window and goes after them.
    marlevo::testkit::HeadlessDesktop desktop;
    marlevo::testkit::MessageSpy spy;
    HWND window = nullptr;
    std::vector<std::string> notes;
    Owner()
    {
        window = spy.Create("chart", WS_POPUP, 0, 0, 100, 100);
        // The handler captures this, so an Owner must stay where it was built. A note such as "2
        // 1-1 item 0" means kind 2, first and last index 1, an item pointer present, and 0 as the
        // extra number.
        spy.SetHandler([this](HWND, UINT message, WPARAM, LPARAM lParam, LRESULT&) {
            if (message != VIVI_NM_GANTT_STORAGECHANGED) return false;
            const auto* r = reinterpret_cast<const DAVI_GANTT_STORAGE_CHANGE*>(lParam);
            notes.push_back(std::to_string(r->nKind) + " " + std::to_string(r->nFirst) + "-" + std::to_string(r->nLast) +
                            (r->pItem != nullptr ? " item" : "") + " " + std::to_string(r->nExtra));
            return true;
        });
    }
};

}  // namespace

TEST(Gantt, ANewItemLastsOneDayAndEqualDatesMakeAMilestone)
{
    // The clock is read on both sides of the constructor, so the check holds even if a second
    // passes in between.
    const COleDateTime before = COleDateTime::GetCurrentTime();
    CKTGanttItem item;
    const COleDateTime after = COleDateTime::GetCurrentTime();
    EXPECT_TRUE(before <= item.GetStart() && item.GetStart() <= after) << "now, in whole seconds";
    // A DATE counts days, so a difference of 1.0 is one day.
    EXPECT_DOUBLE_EQ(static_cast<DATE>(item.GetFinish()) - static_cast<DATE>(item.GetStart()), 1.0);
    EXPECT_FALSE(item.IsMilestone());
    item.SetInterval(item.GetStart(), item.GetStart());
    EXPECT_TRUE(item.IsMilestone());
    CKTAccessibilityData data;
    item.GetAccData(TRUE, data);
    EXPECT_EQ(std::string(data.m_strAccName), "GanttItem");
    EXPECT_EQ(std::string(data.m_strDescription), "Gantt milestone item");
    EXPECT_EQ(data.m_nAccRole, 10);
}

TEST(Gantt, AChartRoundTripsAndBadConnectionsAreSkipped)
{
    ListStorage chart;
    CKTGanttItem* a = chart.Add("a", 1);
    CKTGanttItem* b = chart.Add("b", 2);
    chart.Add("c", 3);
    a->SetColors(RGB(1, 2, 3), RGB(4, 5, 6));
    chart.AddConnection(a, b, 1);
    chart.AddConnection(b, b, 2);        // equal indexes
    chart.AddConnection(a, nullptr, 3);  // -1 once stored
    ListStorage back;
    // Storing writes all three connections and loading drops the two bad ones. The size check at
    // the end rests on this: storing the loaded chart again takes 32 bytes less, 16 for each
    // dropped connection.
    Load(back, Stored(chart));
    EXPECT_EQ(back.Names(), (std::vector<std::string>{"a", "b", "c"}));
    ASSERT_EQ(back.links.size(), 1u) << "only the connection between two different items";
    EXPECT_EQ(back.links[0]->m_pSource, back.items[0]);
    EXPECT_EQ(back.links[0]->m_pDestination, back.items[1]);
    EXPECT_EQ(back.FindItemById(3), back.items[2]);
    EXPECT_EQ(back.items[0]->GetColor(1), RGB(4, 5, 6));
    // A loaded item must point at the storage that read it, not the one it was saved from.
    EXPECT_EQ(back.items[0]->GetStorage(), &back);
    EXPECT_EQ(Stored(back).size(), Stored(chart).size() - 32) << "two connections fewer";
}

TEST(Gantt, RemovalIsToldBeforeAndAfterInOrder)
{
    // Declared before the chart, so the window outlives the storage that was given its handle.
    Owner owner;
    ListStorage chart;
    chart.SetOwner(owner.window);
    CKTGanttItem* a = chart.Add("a", 1);
    CKTGanttItem* b = chart.Add("b", 2);
    chart.Add("c", 3);
    chart.AddConnection(a, b, 0);
    // Item b is at index 1 and takes its connection from a with it, which brings the third note.
    // That note spans 0-1, the two items left.
    chart.RemoveItems(1, 1);
    EXPECT_EQ(owner.notes, (std::vector<std::string>{"2 1-1 item 0", "3 1-1 item 0", "4 0-1 0"}))
        << "before, after, then everything changed (a connection went)";
    owner.notes.clear();
    // No connection is left, so no third note follows, and this range of two items carries no item
    // pointer.
    chart.RemoveAll();
    EXPECT_EQ(owner.notes, (std::vector<std::string>{"2 0-1 0", "3 0-1 0"}));
    EXPECT_EQ(chart.GetCount(), 0);
}

TEST(Gantt, AnArchiveThatCannotBeReadWholeChangesNothing)
{
    ListStorage source;
    source.Add("x", 1);
    source.Add("y", 2);
    source.AddConnection(source.items[0], source.items[1], 0);
    const std::vector<BYTE> full = Stored(source);
    // Tries each shorter prefix, from no bytes up to all but the last one. Loading must therefore
    // read everything before it touches the chart or notifies the owner. Owner and chart are new
    // for each cut, so nothing carries over.
    for (size_t cut = 0; cut < full.size(); ++cut) {
        Owner owner;
        ListStorage chart;
        chart.SetOwner(owner.window);
        chart.Add("kept", 9);
        Load(chart, std::vector<BYTE>(full.begin(), full.begin() + static_cast<long>(cut)));
        ASSERT_EQ(chart.Names(), std::vector<std::string>{"kept"}) << "cut at " << cut;
        EXPECT_TRUE(owner.notes.empty()) << "cut at " << cut;
    }
    // The uncut archive has to load, or a loader that did nothing would pass the loop above. It
    // replaces the old contents: two names, not three.
    ListStorage chart;
    chart.Add("kept", 9);
    Load(chart, full);
    EXPECT_EQ(chart.Names(), (std::vector<std::string>{"x", "y"}));
}
