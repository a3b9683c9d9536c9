#pragma once
// The numbers of the category tree's nodes: the root 0, the i-th child of the root (from 0)
// 100 * (i + 1), and the j-th child of that child 100 * (i + 1) + 1 + j. Only the root and the
// picture categories below "Photo & Video" show anything; every other node shows the page's
// placeholder.
namespace ZOVed {

enum CategoryNode : int {
    kNodeDevice = 0,
    kNodeAllPictures = 100,   // "Photo & Video"
    kNodePhotos = 101,
    kNodeVideos = 102,
    kNodeThumbnails = 103,
    kNodeOtherPictures = 104,
};

constexpr int RootChildNumber(int child)
{
    return 100 * (child + 1);
}

constexpr int GrandchildNumber(int child, int grandchild)
{
    return RootChildNumber(child) + 1 + grandchild;
}

constexpr bool IsPictureCategory(int node)
{
    return node >= kNodeAllPictures && node <= kNodeOtherPictures;
}

} // namespace ZOVed
