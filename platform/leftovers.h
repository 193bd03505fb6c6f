#pragma once
// The names that an output has on its way to its final name, and the clean-up of what writers
// that are gone left under such names. A writer's file is locked for as long as the writer lives,
// so a file still being written is never taken.
#include <string>
#include <vector>

namespace tillora {

// A fresh name for a file on its way to `name`: ".", the final name (or as much of it as a file
// system takes), ".tillora-" and six random letters or digits.
std::string temporary_name(const std::string& name);

// Removes, among `names` (what the folder open as `folder` was found to hold), the leftovers of
// writers that are gone: the names a writer gives its file on the way to one of the final names
// `outputs`, and nothing else. Only plain files of the user who runs are removed, whatever their
// permission bits: another user's leftover is that user's to clear, root's run included. Nothing
// but the names it removes is changed: a leftover that is a link to a file of another name leaves
// that file as it was.
void remove_abandoned_files(int folder, const std::vector<std::string>& names,
                            const std::vector<std::string>& outputs);

}  // namespace tillora
