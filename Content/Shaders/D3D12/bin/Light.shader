#vertex World
#fragment Light
