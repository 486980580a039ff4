#vertex BloomTileFill
#fragment DefaultBlank
