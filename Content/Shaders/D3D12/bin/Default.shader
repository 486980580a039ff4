#vertex World
#fragment Default
