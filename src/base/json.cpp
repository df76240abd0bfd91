/*
 * Holds a JSON value as a variant and gives lenient access to it: asking for the wrong kind yields
 * none, an empty list or a shared null, not an error. An object is a vector of members sorted by
 * key. sort_members sets up that order, set and erase keep it, and find and repeated_key depend on
 * it.
 */
#include "base/json.h"

#include <algorithm>
#include <array>

#include "base/json_sink.h"

namespace korvalune {
namespace {

const Json null_value;

// Binary search, so the members must be sorted. Gives the place where the key is, or would be
// inserted.
template <class Members>
auto position_of(Members& members, std::string_view key) {
    return std::ranges::lower_bound(members, key, std::less<>(), &Json::Member::first);
}

}  // namespace

Json Json::object(Members members) {
    Json object;
    object.value_ = std::move(members);
    object.sort_members(RepeatedKeys::LastWins);
    return object;
}

void Json::sort_members(RepeatedKeys repeated) {
    auto& members = std::get<Members>(value_);
    // A record's few members are put in order through their places: a stable sort would take a buffer, and
    // members are dear to move.
    constexpr size_t few = 16;
    if (members.size() <= few) {
        // Holds places, not members: keys c, a, b give 0, then 1 0, then 1 2 0.
        std::array<uint8_t, few> order{};
        for (uint8_t next = 0; next < members.size(); ++next) {
            // upper_bound puts a place behind those with an equal key, which keeps repeated keys
            // in their given order.
            const auto place = std::upper_bound(
                order.begin(), order.begin() + next, next,
                [&](uint8_t left, uint8_t right) { return members[left].first < members[right].first; });
            std::copy_backward(place, order.begin() + next, order.begin() + next + 1);
            *place = next;
        }
        // Places still in rising order mean that the members were sorted already, and none is
        // moved.
        if (!std::is_sorted(order.begin(), order.begin() + static_cast<ptrdiff_t>(members.size()))) {
            Members sorted;
            sorted.reserve(members.size());
            for (size_t index = 0; index < members.size(); ++index) {
                sorted.push_back(std::move(members[order[index]]));
            }
            members = std::move(sorted);
        }
    } else {
        std::ranges::stable_sort(members, {}, &Member::first);
    }
    if (repeated == RepeatedKeys::Keep) return;
    const auto same_key = [](const Member& left, const Member& right) { return left.first == right.first; };
    // Going backwards, unique keeps the last of each run and gathers the kept ones at the back.
    // From a=1, a=2, b=3 it leaves a=2, b=3 there; base() marks where they start, and what is
    // before them is erased.
    members.erase(members.begin(), std::unique(members.rbegin(), members.rend(), same_key).base());
}

std::string Json::dump(JsonLayout layout) const {
    JsonTextWriter writer(layout);
    writer.value(*this);
    return writer.take();
}

std::optional<bool> Json::as_bool() const {
    if (const auto* flag = std::get_if<bool>(&value_)) return *flag;
    return std::nullopt;
}

std::optional<int64_t> Json::as_integer() const {
    if (const auto* number = std::get_if<int64_t>(&value_)) return *number;
    return std::nullopt;
}

std::optional<uint64_t> Json::as_unsigned() const {
    if (const auto* number = std::get_if<uint64_t>(&value_)) return *number;
    // A number such as 5 is stored as int64_t, so that kind is tried too; -5 gives none.
    if (const auto number = as_integer(); number && *number >= 0) return static_cast<uint64_t>(*number);
    return std::nullopt;
}

std::optional<double> Json::as_number() const {
    if (const auto* number = std::get_if<double>(&value_)) return *number;
    // Beyond 2^53 a double cannot hold every integer: 9007199254740993 becomes 9007199254740992.
    if (const auto number = as_integer()) return static_cast<double>(*number);
    if (const auto number = as_unsigned()) return static_cast<double>(*number);
    return std::nullopt;
}

std::optional<std::string_view> Json::as_text() const {
    if (const auto* text = std::get_if<std::string>(&value_)) return *text;
    return std::nullopt;
}

const Json::Array& Json::items() const {
    static const Array none;
    return is_array() ? std::get<Array>(value_) : none;
}

const Json::Members& Json::members() const {
    static const Members none;
    return is_object() ? std::get<Members>(value_) : none;
}

std::optional<std::string_view> Json::repeated_key() const {
    const auto same_key = [](const Member& left, const Member& right) { return left.first == right.first; };
    // Sorting has made equal keys neighbours.
    const auto twin = std::ranges::adjacent_find(members(), same_key);
    if (twin == members().end()) return std::nullopt;
    return twin->first;
}

const Json* Json::find(std::string_view key) const {
    const auto found = position_of(members(), key);
    // Among a and c, the search for b lands on c, so the key must still be compared.
    return found != members().end() && found->first == key ? &found->second : nullptr;
}

const Json& Json::operator[](std::string_view key) const {
    const Json* const member = find(key);
    return member != nullptr ? *member : null_value;
}

const Json& Json::operator[](size_t index) const {
    return index < items().size() ? items()[index] : null_value;
}

void Json::set(std::string_view key, Json value) {
    if (!is_object()) value_ = Members();
    auto& members = std::get<Members>(value_);
    const auto found = position_of(members, key);
    if (found != members.end() && found->first == key) {
        found->second = std::move(value);
    } else {
        // Inserting at the place found keeps the order. It may move other members, so pointers
        // from find do not outlast it.
        members.emplace(found, key, std::move(value));
    }
}

void Json::push_back(Json value) {
    if (!is_array()) value_ = Array();
    std::get<Array>(value_).push_back(std::move(value));
}

void Json::erase(std::string_view key) {
    if (!is_object()) value_ = Members();
    std::erase_if(std::get<Members>(value_), [&](const Member& member) { return member.first == key; });
}

bool Json::operator==(const Json& other) const {
    // Source offsets are left out, so equal values from different texts match. 1 and 1.0 differ,
    // being of different kinds.
    return value_ == other.value_;
}

}  // namespace korvalune
