// The thin kinds: in-place frames, container documents and their items,
// and the views and bars that exist as run-time classes for code that asks
// what a window is.
#include <gtest/gtest.h>

#include <afx.h>

#include <memory>

namespace {

TEST(FrameKinds, ThinClassesAnswerTheirKindAndNoItemIsEverActiveInPlace)
{
    const struct {
        CRuntimeClass* kind;
        CRuntimeClass* base;
    } rows[] = {{RUNTIME_CLASS(COleIPFrameWnd), RUNTIME_CLASS(CFrameWnd)},
                {RUNTIME_CLASS(COleDocIPFrameWnd), RUNTIME_CLASS(COleIPFrameWnd)},
                {RUNTIME_CLASS(COleCntrFrameWnd), RUNTIME_CLASS(CFrameWnd)},
                {RUNTIME_CLASS(CHtmlView), RUNTIME_CLASS(CView)},
                {RUNTIME_CLASS(CRichEditView), RUNTIME_CLASS(CView)},
                {RUNTIME_CLASS(CReBar), RUNTIME_CLASS(CControlBar)},
                {RUNTIME_CLASS(COleDocument), RUNTIME_CLASS(CDocument)}};
    for (const auto& row : rows) {
        std::unique_ptr<CObject> object(row.kind->CreateObject());
        ASSERT_NE(object, nullptr) << row.kind->m_lpszClassName;
        EXPECT_TRUE(object->IsKindOf(row.base)) << row.kind->m_lpszClassName;
        EXPECT_FALSE(object->IsKindOf(RUNTIME_CLASS(CSplitterWnd))) << row.kind->m_lpszClassName;
    }
}

TEST(FrameKinds, AContainerDocumentKeepsItsItemsAndDeletesThoseLeftWithItsContents)
{
    COleDocument document;
    document.m_bAutoDelete = FALSE;
    auto* first = new COleClientItem(&document);
    auto* second = new COleClientItem(&document);
    EXPECT_EQ(first->GetDocument(), &document);
    EXPECT_FALSE(first->IsInPlaceActive());
    EXPECT_EQ(document.GetInPlaceActiveItem(nullptr), nullptr);
    int count = 0;
    for (POSITION pos = document.GetStartPosition(); pos; document.GetNextClientItem(pos))
        ++count;
    EXPECT_EQ(count, 2);
    delete first;  // leaves the list
    count = 0;
    for (POSITION pos = document.GetStartPosition(); pos; document.GetNextClientItem(pos))
        ++count;
    EXPECT_EQ(count, 1);
    document.DeleteContents();  // deletes the second (ASan reports a leak or a double delete otherwise)
    EXPECT_EQ(document.GetStartPosition(), nullptr);
    (void)second;
}

}  // namespace
