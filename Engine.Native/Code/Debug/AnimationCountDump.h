#pragma once
// The animation count dump: how many live animations of each name the World, GUI and Debug
// animation managers hold (the Launch manager's are left out), written to "anims_<unix seconds>.txt"
// in the debug root as the records "{<name>}:\t{<count>}" one after another, manager by manager,
// with no separator and no final line break. Two dumps in one second write the same file, the
// second replacing the first. A file that cannot be opened is skipped without a word. Main thread.
namespace vel
{

void DumpAnimationCounts();

}  // namespace vel
