#vertex BloomTile
#fragment BloomCombine
