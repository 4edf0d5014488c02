#pragma once

class TsiNameSpace;

namespace markup {

/// Adds the `stream_` variables of a streaming-media page to the environment of `variables`, from a request path
/// "/cpcode/extension/content" and the query. A shorter path sets none.
void setVQSNames(TsiNameSpace& variables);

} // namespace markup
