#vertex BloomTile
#fragment GaussianBlur
