#pragma once
// The outcome of the page's last call of one of its entry points beside the
// program's own: the bytes it made, or the reason it failed. The page reads
// it through scrview_page_result_data and scrview_page_result_size.
#include <exception>
#include <string>

namespace frontend {

// 0: `bytes` are the result.
int PageResult(std::string bytes);
// -1: the error's message is the result.
int PageFailure(const std::exception& error);

}  // namespace frontend
