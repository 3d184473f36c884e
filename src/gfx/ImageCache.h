#pragma once
// CImageCache: the images that pictures share, found by file name (without
// regard to case) and counted by reference. The last Release deletes one.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CDisplay;
class CImageBase;

class CImageCache {
public:
    static constexpr int kBuckets = 64;

    explicit CImageCache(CDisplay& display);
    ~CImageCache();
    CImageCache(const CImageCache&) = delete;
    CImageCache& operator=(const CImageCache&) = delete;

    // The image loaded from fileName (a memory image that detects its colour
    // key), loaded now if no picture uses it yet. Counts one reference.
    CImageBase* Acquire(const std::string& fileName);
    // Drops one reference; the image is removed and deleted at the last one.
    void Release(CImageBase* image);

    int References(const CImageBase* image) const;  // 0 when not cached
    size_t Size() const;
    static int Bucket(const std::string& fileName);

private:
    struct Entry {
        std::string key;
        std::unique_ptr<CImageBase> image;
        int references = 0;
    };
    CDisplay& display_;
    std::vector<std::vector<Entry>> buckets_;
};
