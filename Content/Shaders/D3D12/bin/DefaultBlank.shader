#vertex World
#fragment DefaultBlank
