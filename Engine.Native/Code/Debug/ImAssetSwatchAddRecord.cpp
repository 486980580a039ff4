// The swatch's "Add": a new obstacle record written into the data file of the picked record.
#include "Code/Debug/ImAssetSwatch.h"

namespace vel
{

bool ImAssetSwatch::AddObstacleRecord()
{
    return AddObstacleRecordToFile(mNewObstacleArgs);
}

}  // namespace vel
