#pragma once
// Maps country tags to country ids and back; the country table provides it.
#include <string>

class CTagResolver {
public:
    virtual ~CTagResolver() = default;
    virtual int TagToId(const std::string& tag) const = 0;
    virtual std::string IdToTag(int id) const = 0;
};
