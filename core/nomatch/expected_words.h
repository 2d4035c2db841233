#pragma once
// What an expression could read at a place, in words: "«-»", "one of «0-9»",
// "a character other than «、»", "a digit", "the end of the text"; each once,
// at most a few, then "…".

#include <string>
#include <vector>

#include "nomatch/furthest_point.h"
#include "pattern/pattern_tree.h"

namespace tarnwick {

class ExpectedWords {
public:
    void addCharacter(wchar_t c);
    void addClass(const pattern::Node& node);
    void addAny();
    void addEnd();
    // The words in the order they came.
    std::vector<ExpectedWord> take();

private:
    void add(ExpectedWord word);
    std::vector<ExpectedWord> words_;
    bool more_ = false;
};

// The words joined for a sentence, in the user's language: "«a» or one of «0-9»".
std::string joinExpected(const std::vector<ExpectedWord>& words);

// A character of the text as a sentence shows it (UTF-8; a tab or line break escaped).
std::string shownCharacter(wchar_t c);

}  // namespace tarnwick
