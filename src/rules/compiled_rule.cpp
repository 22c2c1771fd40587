#include "rules/compiled_rule.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

constexpr InputCell vonNeumann[] = {{0, 1}, {-1, 0}, {1, 0}, {0, -1}, {0, 0}};
constexpr InputCell moore[] = {{-1, 1}, {1, 1}, {-1, -1}, {1, -1}, {0, 1}, {-1, 0}, {1, 0}, {0, -1}, {0, 0}};
constexpr InputCell hexagonal[] = {{0, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, 0}, {-1, 1}, {0, 0}};
constexpr InputCell oneDimensional[] = {{-1, 0}, {1, 0}, {0, 0}};

}  // namespace

int32_t treeInputs(Neighbourhood neighbourhood, InputCell (&inputs)[9]) {
    const InputCell* chosen = moore;
    int32_t count = 9;
    if (neighbourhood == Neighbourhood::vonNeumann) chosen = vonNeumann, count = 5;
    if (neighbourhood == Neighbourhood::hexagonal) chosen = hexagonal, count = 7;
    if (neighbourhood == Neighbourhood::oneDimensional) chosen = oneDimensional, count = 3;
    std::memcpy(inputs, chosen, sizeof(InputCell) * size_t(count));
    return count;
}

CompiledRule::CompiledRule(const std::string& name, int32_t states, Neighbourhood neighbourhood)
    : name_(name), states_(states), neighbourhood_(neighbourhood) {
    inputCount_ = treeInputs(neighbourhood, inputs_);
    std::fill(std::begin(settledNext_), std::end(settledNext_), int16_t(-1));
}

bool CompiledRule::addNode(int32_t level, const uint32_t* children, uint32_t& node) {
    std::string key(sizeof level + sizeof(uint32_t) * size_t(states_), '\0');
    std::memcpy(&key[0], &level, sizeof level);
    std::memcpy(&key[sizeof level], children, sizeof(uint32_t) * size_t(states_));
    const auto found = nodeIndex_.find(key);
    if (found != nodeIndex_.end()) {
        node = found->second;
        return true;
    }
    if (entries_.size() + size_t(states_) > mostEntries) return false;
    node = uint32_t(entries_.size());
    entries_.insert(entries_.end(), children, children + states_);
    nodeIndex_.emplace(std::move(key), node);
    return true;
}

void CompiledRule::setRoot(uint32_t node) {
    root_ = node;
    nodeIndex_ = {};  // only building needs it
    findSettledNext();
    while ((states_ - 1) >> stateBits_ != 0) ++stateBits_;
    if (stateBits_ * inputCount_ > mostFlatBits) return;
    flat_.assign(size_t(1) << (stateBits_ * inputCount_), 0);
    fillFlat(root_, 0, 0);
}

// The flat table's entries below the node given, which reads the input given,
// the inputs before it giving the index's high bits; those of states beyond
// the rule's stay 0.
void CompiledRule::fillFlat(uint32_t node, int32_t input, uint32_t index) {
    for (uint32_t state = 0; state < uint32_t(states_); ++state) {
        const uint32_t below = entries_[node + state], at = index << stateBits_ | state;
        if (input + 1 == inputCount_)
            flat_[at] = uint8_t(below);
        else
            fillFlat(below, input + 1, at);
    }
}

// The nodes of the last level that some neighbourhood reaches, each read by
// the cell's own state: a state whose entry is the same in all of them goes
// there whatever the neighbours hold.
void CompiledRule::findSettledNext() {
    std::vector<uint32_t> level = {root_};
    std::vector<uint8_t> seen(entries_.size(), 0);  // nodes of different levels are different nodes
    for (int32_t depth = 1; depth < inputCount_; ++depth) {
        std::vector<uint32_t> below;
        for (const uint32_t at : level)
            for (int32_t state = 0; state < states_; ++state) {
                const uint32_t child = entries_[at + uint32_t(state)];
                if (seen[child] == 0) below.push_back(child);
                seen[child] = 1;
            }
        level = std::move(below);
    }
    for (int32_t state = 0; state < states_; ++state) {
        const uint32_t next = entries_[level[0] + uint32_t(state)];
        const bool settled = std::all_of(level.begin(), level.end(),
                                         [&](uint32_t at) { return entries_[at + uint32_t(state)] == next; });
        settledNext_[state] = int16_t(settled ? int32_t(next) : -1);
    }
}

void CompiledRule::setColour(int32_t state, RuleColour colour) {
    coloured_[state] = true;
    colours_[state] = colour;
}

LifeRule CompiledRule::rule() const {
    LifeRule rule = {0, 0, neighbourhood_, states_, RuleNotation::file};
    rule.compiled = this;
    return rule;
}
