/*
 * Shares loaded images between users by file name, hashing each name to a bucket and comparing
 * names only within it. Each Acquire must be matched by one Release, since the count alone decides
 * when an image is deleted.
 */
#include "gfx/ImageCache.h"

#include "gfx/DirectDraw.h"
#include "gfx/ImageBase.h"
#include "platform/GamePath.h"

CImageCache::CImageCache(CDisplay& display) : display_(display), buckets_(kBuckets) {}

// Defined here because deleting the entries needs the complete CImageBase, which the header only
// declares.
CImageCache::~CImageCache() = default;

int CImageCache::Bucket(const std::string& fileName) {
    // The sum of the characters taken as signed bytes; letters are lowered
    // first so that names differing only in case meet in one bucket.
    int sum = 0;
    for (char c : fileName) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
        sum += static_cast<signed char>(c);
    }
    // The remainder keeps the sum's sign: a sum of -28 gives -28, moved up to 36, while "Ab" gives
    // 97 + 98 = 195 and bucket 3.
    int bucket = sum % kBuckets;
    return bucket < 0 ? bucket + kBuckets : bucket;
}

CImageBase* CImageCache::Acquire(const std::string& fileName) {
    std::vector<Entry>& bucket = buckets_[static_cast<size_t>(Bucket(fileName))];
    for (Entry& entry : bucket) {
        if (EqualsNoCase(entry.key, fileName)) {
            ++entry.references;
            return entry.image.get();
        }
    }
    auto image = std::make_unique<CImageBase>(display_);
    image->CreateFromFile(fileName, kStorageMemory, true);
    // The load result is not checked, so a failed load is cached too. Growing the bucket moves
    // entries, but the returned image pointer stays valid.
    bucket.push_back(Entry{fileName, std::move(image), 1});
    return bucket.back().image.get();
}

void CImageCache::Release(CImageBase* image) {
    if (!image) return;
    for (auto& bucket : buckets_) {
        for (auto it = bucket.begin(); it != bucket.end(); ++it) {
            if (it->image.get() != image) continue;
            if (--it->references <= 0) bucket.erase(it);
            // Leaving at once matters, because erase has invalidated the iterator.
            return;
        }
    }
}

int CImageCache::References(const CImageBase* image) const {
    for (const auto& bucket : buckets_)
        for (const Entry& entry : bucket)
            if (entry.image.get() == image) return entry.references;
    return 0;
}

size_t CImageCache::Size() const {
    size_t count = 0;
    for (const auto& bucket : buckets_) count += bucket.size();
    return count;
}
