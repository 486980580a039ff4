#vertex World
#fragment ZOnly
