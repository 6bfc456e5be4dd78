#include "convert/batch_outputs.h"

#include <sys/stat.h>

#include <map>
#include <optional>

#include "convert/file_error.h"

namespace convert {
namespace {

namespace fs = std::filesystem;

std::optional<std::pair<dev_t, ino_t>> IdentityOf(const fs::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return std::nullopt;
  return std::pair{info.st_dev, info.st_ino};
}

}  // namespace

std::vector<std::string> RefusedOutputs(const std::vector<fs::path>& inputs,
                                        const std::vector<fs::path>& outputs) {
  std::vector<std::string> refused(inputs.size());
  std::map<std::pair<dev_t, ino_t>, size_t> input_at;
  for (size_t i = 0; i < inputs.size(); ++i) {
    if (const auto id = IdentityOf(inputs[i])) input_at.emplace(*id, i);
  }
  std::map<fs::path, size_t> first_for;
  for (size_t i = 0; i < inputs.size() && i < outputs.size(); ++i) {
    const fs::path out = outputs[i].lexically_normal();
    const auto [at, fresh] = first_for.emplace(out, i);
    if (!fresh) {
      refused[i] =
          "would become " + outputs[i].string() + " as " + inputs[at->second].string() + " does";
      continue;
    }
    if (const auto id = IdentityOf(outputs[i])) {
      if (const auto hit = input_at.find(*id); hit != input_at.end()) {
        refused[i] = "its output " + outputs[i].string() + " would replace the input " +
                     inputs[hit->second].string() + "; not written";
      }
    }
  }
  return refused;
}

BatchOutputs::BatchOutputs(const std::vector<fs::path>& inputs) {
  for (const fs::path& in : inputs) {
    if (const auto id = IdentityOf(in)) inputs_.emplace(*id, in);
  }
}

ReplaceGuard BatchOutputs::Guard() {
  return [this](const fs::path& target, const std::function<void()>& replace) {
    Replace(target, replace);
  };
}

void BatchOutputs::Replace(const fs::path& target, const std::function<void()>& replace) {
  std::lock_guard lock(mutex_);
  if (const auto id = IdentityOf(target)) {
    // The file's numbers alone may be those of a file that is gone.
    const auto still = [&](const fs::path& name) { return IdentityOf(name) == id; };
    const auto [first, end] = inputs_.equal_range(*id);
    for (auto input = first; input != end; ++input) {
      if (still(input->second))
        throw WriteError(target.string(), "it is one of the inputs; not replaced");
    }
    if (const auto output = written_.find(*id); output != written_.end() && still(output->second)) {
      throw WriteError(target.string(), "written from another input in this run; not replaced");
    }
  }
  replace();
  if (const auto id = IdentityOf(target)) written_[*id] = target;
}

}  // namespace convert
