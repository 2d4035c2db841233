/*
 * Maps each PatternError code to its catalogued short reason, for status lines. Every enumerator
 * has its own case. A value with no enumerator falls through to the generic text at the end.
 */
#include "pattern/pattern_error.h"

#include "language/translation.h"

namespace tarnwick {

std::string_view describe(PatternError code) {
    switch (code) {
        case PatternError::collate: return catalogued("invalid collating element");
        case PatternError::ctype: return catalogued("unknown character class name");
        case PatternError::escape: return catalogued("invalid escape sequence");
        case PatternError::backref: return catalogued("back reference to a group that does not exist or is not yet closed");
        case PatternError::brack: return catalogued("unmatched square bracket");
        case PatternError::paren: return catalogued("unmatched parenthesis");
        case PatternError::brace: return catalogued("unmatched curly brace");
        case PatternError::badbrace: return catalogued("invalid repetition count");
        case PatternError::range: return catalogued("invalid character range");
        case PatternError::space: return catalogued("expression too large");
        case PatternError::badrepeat: return catalogued("nothing to repeat");
        case PatternError::complexity: return catalogued("too many capture groups or too much work");
        case PatternError::stack: return catalogued("nested too deeply or too much recursion");
        case PatternError::parse: return catalogued("cannot parse");
        case PatternError::syntax: return catalogued("syntax error");
    }
    // Reached only for an int cast to PatternError that names no enumerator, since every named
    // code returns above. The switch has no default, so an enumerator left out of it can draw a
    // compiler warning.
    return catalogued("regular expression error");
}

}  // namespace tarnwick
