#pragma once
// The saved bytes of a document as keyed fields, so that two saves can be
// compared field by field: "country[ENG].treasury" -> "150.000",
// "province[12].city" -> ..., "country[SWE].diplomacy.relation[DAN].value".
//
// A block is named by its key and, where it has one, the record it stands
// for: its "tag", its "id" (a number, or "type:id" of an id block) or its
// "location"; otherwise by its place among the blocks of that key ("#2").
// A block of bare values (a province list, a participant list) is one field
// holding them in order; an empty block is the field "{}".
#include <map>
#include <string>
#include <vector>

namespace saved_fields {

struct Node {
    std::string key;  // empty for a bare value
    std::string atom;
    std::vector<Node> children;
    bool block = false;
};

inline std::vector<std::string> Tokens(const std::string& text) {
    std::vector<std::string> tokens;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++i;
        } else if (c == '{' || c == '}' || c == '=') {
            tokens.emplace_back(1, c);
            ++i;
        } else if (c == '"') {
            const size_t end = text.find('"', i + 1);
            const size_t stop = end == std::string::npos ? text.size() : end + 1;
            tokens.push_back(text.substr(i, stop - i));
            i = stop;
        } else {
            const size_t start = i;
            while (i < text.size() && std::string(" \t\r\n{}=\"").find(text[i]) == std::string::npos) ++i;
            tokens.push_back(text.substr(start, i - start));
        }
    }
    return tokens;
}

inline std::vector<Node> Parse(const std::vector<std::string>& tokens, size_t& at) {
    std::vector<Node> nodes;
    while (at < tokens.size() && tokens[at] != "}") {
        Node node;
        if (at + 1 < tokens.size() && tokens[at + 1] == "=") {
            node.key = tokens[at];
            at += 2;
        }
        if (at < tokens.size() && tokens[at] == "{") {
            ++at;
            node.block = true;
            node.children = Parse(tokens, at);
            if (at < tokens.size()) ++at;  // the closing brace
        } else if (at < tokens.size()) {
            node.atom = tokens[at++];
        }
        nodes.push_back(std::move(node));
    }
    return nodes;
}

// What record a block stands for, or "".
inline std::string Identity(const Node& node) {
    std::string location;
    for (const Node& child : node.children) {
        if (child.key == "tag" && !child.block) return child.atom;
        if (child.key == "id" && !child.block) return child.atom;
        if (child.key == "id" && child.block) {
            std::string type, id;
            for (const Node& part : child.children) {
                if (part.key == "type") type = part.atom;
                if (part.key == "id") id = part.atom;
            }
            return type + ":" + id;
        }
        if (child.key == "location" && !child.block && location.empty()) location = "@" + child.atom;
    }
    return location;
}

inline void Flatten(const std::vector<Node>& nodes, const std::string& prefix, std::map<std::string, std::string>& out) {
    std::string bare;
    std::map<std::string, int> seen;
    for (const Node& node : nodes) {
        if (node.key.empty()) {
            bare += (bare.empty() ? "" : " ") + (node.block ? std::string("{...}") : node.atom);
            continue;
        }
        std::string label = node.key;
        if (node.block && node.key != "id") {
            const std::string identity = Identity(node);
            if (!identity.empty()) label += "[" + identity + "]";
        }
        const int count = ++seen[label];
        if (count > 1) label += "#" + std::to_string(count);
        const std::string path = prefix + label;
        if (!node.block) {
            out[path] = node.atom;
            continue;
        }
        bool keyed = false;
        for (const Node& child : node.children) keyed = keyed || !child.key.empty();
        if (!keyed) {
            std::string values;
            for (const Node& child : node.children) values += " " + (child.block ? std::string("{...}") : child.atom);
            out[path] = "{" + values + (values.empty() ? "}" : " }");
        } else {
            Flatten(node.children, path + ".", out);
        }
    }
    if (!bare.empty()) out[prefix + "(values)"] = bare;
}

inline std::map<std::string, std::string> Fields(const std::string& text) {
    const std::vector<std::string> tokens = Tokens(text);
    std::map<std::string, std::string> fields;
    size_t at = 0;
    while (at < tokens.size()) {
        const std::vector<Node> nodes = Parse(tokens, at);
        Flatten(nodes, "", fields);
        if (at < tokens.size()) ++at;  // a stray closing brace
    }
    return fields;
}

inline constexpr const char* kGone = "<gone>";

// The top-level statements of a saved text, each from a line that begins
// in the first column to the next such line.
inline std::vector<std::string> Chunks(const std::string& text) {
    std::vector<std::string> chunks;
    size_t start = 0;
    for (size_t at = 0; at < text.size(); ++at) {
        if (at > start && text[at - 1] == '\n' && text[at] != ' ' && text[at] != '\n' && text[at] != '\t' &&
            text[at] != '}') {
            chunks.push_back(text.substr(start, at - start));
            start = at;
        }
    }
    chunks.push_back(text.substr(start));
    return chunks;
}

// Every field whose value differs, with the value after (kGone when it went).
// Only the top-level statements between the equal ones at both ends are read.
inline std::map<std::string, std::string> Changes(const std::string& before, const std::string& after) {
    const std::vector<std::string> x = Chunks(before);
    const std::vector<std::string> y = Chunks(after);
    size_t head = 0;
    while (head < x.size() && head < y.size() && x[head] == y[head]) ++head;
    size_t tail = 0;
    while (tail < x.size() - head && tail < y.size() - head && x[x.size() - 1 - tail] == y[y.size() - 1 - tail]) ++tail;
    std::string middleBefore, middleAfter;
    for (size_t i = head; i < x.size() - tail; ++i) middleBefore += x[i];
    for (size_t i = head; i < y.size() - tail; ++i) middleAfter += y[i];
    const std::map<std::string, std::string> a = Fields(middleBefore);
    const std::map<std::string, std::string> b = Fields(middleAfter);
    std::map<std::string, std::string> changes;
    for (const auto& [path, value] : b) {
        const auto old = a.find(path);
        if (old == a.end() || old->second != value) changes[path] = value;
    }
    for (const auto& [path, value] : a) {
        if (!b.count(path)) changes[path] = kGone;
    }
    return changes;
}

}  // namespace saved_fields
